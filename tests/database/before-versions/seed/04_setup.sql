-- The settings row, the company profile and the first business unit.

-- The one settings row, holding the values the settings loader uses when there is no
-- row. Posting accounts other than cash are left empty (not configured), as the
-- configuration window stores an empty or zero account. BackUpAlias is set by the server
-- configuration tool when it creates the backup device.
INSERT INTO gen_AppConfig (DefaultOpeiningPrintStyle, DefaultPurchasePrintStyle, DefaultSalesPrintStyle, DefaultLabPrintStyle, DefaultReceivePrintStyle, DefaultAdmissionForm, DefaultReceiveVoucher, DefaultReceiptExpenseVoucher, DefaultHospitalBillForm, AmountChangeInVouchers, DefaultStockOpeiningPrintStyle, DefaultPurchaseVoucher, DefaultSalesVoucher, BackUpAlias, DefaultBalanceSheetReportStyle, DefaultIncomeReportStyle, DefaultCashBookReportStyle, DefaultAcLedgerReportStyle, PharmacyReceiptIDs, CompanyPrefix, ReportValid, ReportSign, ShowBUTitleAsCompanyName, AutoPrint, AutoPrintSales, AutoPrintInPayRoll, AllowDuplicateInAccountsVouchers, AllowDuplicateInSystemVouchers, AllowDuplicateInPayRollVouchers, AllowAmountChangeInNetSale, AutoPostCGSVoucher, ModifyBackDateVouchers, CheckStockQtyInSales, AllowGridChangeInAccountVouchers, AddEachDetailEntryInAccountVouchers, CashPartyID, CashBusinessUnitID, Cash, BanksAccount, PurchaseAccount, PurchaseExpenseAccount, PurchaseDiscountAccount, SalesAccount, SalesExpenseAccount, SalesDiscountAccount, CGSAccount, DepreciationAccount, FixedAssestsAccount, EquityAccount, StockInAccount, StockOutAccount, ReceiptExpenseAccount, HospitalBillDebitAccount, PurchaseRAccount, PurchaseRExpenseAccount, PurchaseRDiscountAccount, SalesRAccount, SalesRExpenseAccount, SalesRDiscountAccount, LabReportTopMargin, LabReportBotttomMargin, AdmissionFee) VALUES ('Style-1', 'Style-1', 'Style-1', 0, 0, 0, 0, 0, 0, 0, 'Style-1', 'Style-1', 'Style-1', '.', 'Style A', 'Style A', 'Style A', 'Style A', '0', 'KLV', '* Electronically Verified Reports are not valid for any Court of Law *', 'Signature', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 110001, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0);

-- The company profile: every printout and the laboratory sheets need its one row. The
-- footer (the hospital's address) is filled in through the company profile window.
INSERT INTO CompanyInfo (CompanyInfoID, CompanyName, ContactName, LetterHeadFooter, CompanyLogo, HeaderImage) VALUES (1, 'Medivane Hospital', '', '', NULL, NULL);

-- The first business unit: the workstations' default unit (1), and the unit of the main
-- store. Its cash columns are empty, so the system-wide cash account and cash party
-- stand in.
INSERT INTO gen_BusinessUnitsInfo (BusinessUnitID, BusinessUnitTitle, Remarks, Discontinue, CashAccount, CashPartyID, CashPartyAccount) VALUES (1, 'Main Hospital', NULL, 0, NULL, NULL, NULL);
