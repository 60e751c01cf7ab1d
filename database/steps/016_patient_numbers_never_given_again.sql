-- From version 15 to version 16: a patient's MR number is never given again. The highest number
-- ever given is kept (gen_PatientNumbers, one row) and a new patient takes the next one past it.
-- A database brought forward starts from the highest number its rows name: a patient's own, or
-- one a document, a voucher line, a log or a pharmacy sale (its customer's number, typed as text)
-- still names for a patient deleted before.

CREATE TABLE gen_PatientNumbers (
    HighestPatientID INTEGER NOT NULL
);

INSERT INTO gen_PatientNumbers (HighestPatientID)
SELECT COALESCE(MAX(n), 1) FROM (
    SELECT MAX(PatientID) AS n FROM gen_PatientsInfo
    UNION ALL SELECT MAX(PatientID) FROM data_ReceiptsInfo
    UNION ALL SELECT MAX(PatientID) FROM data_ReceiptsInfoLog
    UNION ALL SELECT MAX(PatientID) FROM data_PatientAdmitInfo
    UNION ALL SELECT MAX(PatientID) FROM data_Panelinfo
    UNION ALL SELECT MAX(PatientID) FROM data_PatientBirthInfo
    UNION ALL SELECT MAX(PatientID) FROM data_PatientDeathInfo
    UNION ALL SELECT MAX(PatientID) FROM data_PatientTestsInfo
    UNION ALL SELECT MAX(PatientID) FROM data_PatientTreatmentInfo
    UNION ALL SELECT MAX(PatientID) FROM data_PatientFollowupInfo
    UNION ALL SELECT MAX(PatientID) FROM VoucherDetails
    UNION ALL SELECT MAX(PatientID) FROM Orders
    UNION ALL SELECT MAX(CAST(LTRIM(TRIM(CustomerName), '0') AS INTEGER)) FROM data_SalesInfo
-- [sqlite]
        WHERE length(LTRIM(TRIM(CustomerName), '0')) BETWEEN 1 AND 9
          AND LTRIM(TRIM(CustomerName), '0') NOT GLOB '*[^0-9]*'
-- [end]
-- [postgresql]
        WHERE LTRIM(TRIM(CustomerName), '0') ~ '^[0-9]{1,9}$'
-- [end]
) m;

-- [postgresql]
-- The numbers' row is written by the windows that register a patient, through the gate every
-- table the workstations' role writes passes.
CREATE TRIGGER tr_gen_PatientNumbers_Gate BEFORE INSERT OR UPDATE OR DELETE ON gen_PatientNumbers FOR EACH STATEMENT EXECUTE FUNCTION sec_Gate();
CREATE OR REPLACE FUNCTION sec_TableWindows() RETURNS TABLE (TableName TEXT, MenuKeys TEXT[], DoorKeys TEXT[]) LANGUAGE sql IMMUTABLE AS $$
VALUES
    ('accounts', ARRAY['mnuAccCOA', 'mnuAccReceiveables', 'mnuAccPayables', 'mnuEmployeesInfo'], ARRAY[]::TEXT[]),
    ('companyinfo', ARRAY[]::TEXT[], ARRAY['mnuCompanyInfo']),
    ('dailyaccountbalances', ARRAY[]::TEXT[], ARRAY[]::TEXT[]),
    ('dailybalances', ARRAY[]::TEXT[], ARRAY['mnuUtil_Session', 'mnuUtil_Daily']),
    ('data_attendancedetail', ARRAY[]::TEXT[], ARRAY['mnuStaffAttendanceVoucher']),
    ('data_attendanceinfo', ARRAY[]::TEXT[], ARRAY['mnuStaffAttendanceVoucher']),
    ('data_empadvancedetail', ARRAY['mnuStaffAdvanceVoucher', 'mnuStaffLoanVoucher', 'mnuStaffRefundVoucher', 'mnuStaffPayRollVoucher'], ARRAY[]::TEXT[]),
    ('data_empadvanceinfo', ARRAY['mnuStaffAdvanceVoucher', 'mnuStaffLoanVoucher', 'mnuStaffRefundVoucher', 'mnuStaffPayRollVoucher'], ARRAY[]::TEXT[]),
    ('data_emppayrolldetail', ARRAY['mnuStaffPayRollVoucher'], ARRAY[]::TEXT[]),
    ('data_emppayrollinfo', ARRAY['mnuStaffPayRollVoucher'], ARRAY[]::TEXT[]),
    ('data_empsalaryinfo', ARRAY['mnuStaffPayRollVoucher'], ARRAY[]::TEXT[]),
    ('data_mfgconsumptiondetail', ARRAY[]::TEXT[], ARRAY[]::TEXT[]),
    ('data_mfginfo', ARRAY[]::TEXT[], ARRAY[]::TEXT[]),
    ('data_mfgwastagedetail', ARRAY[]::TEXT[], ARRAY[]::TEXT[]),
    ('data_panelinfo', ARRAY['mnuHospitalPanelIndoor', 'mnuHospitalPanelOPD', 'mnuHospitalService'], ARRAY[]::TEXT[]),
    ('data_patientadmitinfo', ARRAY['mnuPatientAdmitInfo', 'mnuHospitalService', 'mnuHospitalService2'], ARRAY[]::TEXT[]),
    ('data_patientbirthinfo', ARRAY['mnuHospitalBirth'], ARRAY[]::TEXT[]),
    ('data_patientchargesdetail', ARRAY['mnuPatientAdmitInfo', 'mnuHospitalService', 'mnuHospitalService2'], ARRAY[]::TEXT[]),
    ('data_patientdeathinfo', ARRAY['mnuHospitalDeath'], ARRAY[]::TEXT[]),
    ('data_patientfollowupinfo', ARRAY['mnuPatientFollowupInfo'], ARRAY[]::TEXT[]),
    ('data_patientreceiptsdetail', ARRAY['mnuHospitalService'], ARRAY[]::TEXT[]),
    ('data_patienttestsdetail', ARRAY['mnuPatientTestsDetail2', 'mnuPatientTestsDetail'], ARRAY[]::TEXT[]),
    ('data_patienttestsinfo', ARRAY['mnuPatientTestsDetail2', 'mnuPatientTestsDetail'], ARRAY[]::TEXT[]),
    ('data_patienttreatmentinfo', ARRAY['mnuPatientTreatmentInfo'], ARRAY[]::TEXT[]),
    ('data_receiptdetail', ARRAY['mnuRecBookVoucher', 'mnuRecBookVoucher2', 'mnuRecBookVoucher3'], ARRAY[]::TEXT[]),
    ('data_receiptsinfo', ARRAY['mnuRecBookVoucher', 'mnuRecBookVoucher2', 'mnuRecBookVoucher3', 'mnuHospitalService'], ARRAY[]::TEXT[]),
    ('data_receiptsinfolog', ARRAY['mnuRecBookVoucher', 'mnuRecBookVoucher2', 'mnuRecBookVoucher3'], ARRAY[]::TEXT[]),
    ('data_salesdetail', ARRAY['mnuInvPurchase', 'mnuInv_PReturnVoucher', 'mnuInvSales', 'mnuInv_SRVoucher', 'mnuNetCashSale', 'mnuSalePending', 'mnuStockInVoucher', 'mnuStockOutVoucher', 'mnuTransferProductsData'], ARRAY[]::TEXT[]),
    ('data_salesinfo', ARRAY['mnuInvPurchase', 'mnuInv_PReturnVoucher', 'mnuInvSales', 'mnuInv_SRVoucher', 'mnuNetCashSale', 'mnuSalePending', 'mnuStockInVoucher', 'mnuStockOutVoucher', 'mnuModifyBackDateVouchers', 'mnuTransDateChange', 'mnuTransferPartyInvoices', 'mnuTransferAccData', 'mnuPartyBillPaidinfo'], ARRAY['mnuUtil_Daily']),
    ('data_stockinfo', ARRAY['mnuInvPurchase', 'mnuInv_PReturnVoucher', 'mnuInvSales', 'mnuInv_SRVoucher', 'mnuNetCashSale', 'mnuSalePending', 'mnuStockInVoucher', 'mnuStockOutVoucher', 'mnuTransDateChange', 'mnuTransferProductsData'], ARRAY[]::TEXT[]),
    ('employees', ARRAY['mnuEmployeesInfo'], ARRAY[]::TEXT[]),
    ('gen_areainfo', ARRAY['mnuGeneralArea'], ARRAY[]::TEXT[]),
    ('gen_businessunitsinfo', ARRAY[]::TEXT[], ARRAY['*']),
    ('gen_categoryinfo', ARRAY['mnuGeneralCategoryInfo'], ARRAY[]::TEXT[]),
    ('gen_chargesinfo', ARRAY['mnuChargesInfo'], ARRAY[]::TEXT[]),
    ('gen_companyinfo', ARRAY['mnuGenralCompanyInfo'], ARRAY[]::TEXT[]),
    ('gen_groupinfo', ARRAY['mnuGenralGroupsInfo'], ARRAY[]::TEXT[]),
    ('gen_leavetypesinfo', ARRAY['mnuLeaveTypeInfo'], ARRAY[]::TEXT[]),
    ('gen_partiesinfo', ARRAY['mnuAccReceiveables', 'mnuAccPayables', 'mnuPartyAreaSectorChange'], ARRAY[]::TEXT[]),
    ('gen_partytypesinfo', ARRAY[]::TEXT[], ARRAY['*']),
    ('gen_patientnumbers', ARRAY['mnuPatientInfo', 'mnuHospitalBirth', 'mnuHospitalDeath', 'mnuPatientAdmitInfo', 'mnuHospitalService', 'mnuHospitalService2', 'mnuPatientTestsDetail2', 'mnuPatientTestsDetail', 'mnuHospitalPanelIndoor', 'mnuHospitalPanelOPD', 'mnuPatientTreatmentInfo', 'mnuPatientFollowupInfo', 'mnuRecBookVoucher', 'mnuRecBookVoucher2', 'mnuRecBookVoucher3'], ARRAY[]::TEXT[]),
    ('gen_patientsinfo', ARRAY['mnuPatientInfo', 'mnuHospitalBirth', 'mnuHospitalDeath', 'mnuPatientAdmitInfo', 'mnuHospitalService', 'mnuHospitalService2', 'mnuPatientTestsDetail2', 'mnuPatientTestsDetail', 'mnuHospitalPanelIndoor', 'mnuHospitalPanelOPD', 'mnuPatientTreatmentInfo', 'mnuPatientFollowupInfo', 'mnuRecBookVoucher', 'mnuRecBookVoucher2', 'mnuRecBookVoucher3'], ARRAY[]::TEXT[]),
    ('gen_productsinfo', ARRAY['mnuGeneralProducts', 'mnuInvPurchase', 'mnuProductGroupCategoryShifting', 'mnuProductOrderInfo'], ARRAY[]::TEXT[]),
    ('gen_receipttypesinfo', ARRAY[]::TEXT[], ARRAY['mnuRecTypeInfo']),
    ('gen_regioninfo', ARRAY['mnuGeneralRegion'], ARRAY[]::TEXT[]),
    ('gen_roominfo', ARRAY['mnuRoomInfo'], ARRAY[]::TEXT[]),
    ('gen_sectorinfo', ARRAY['mnuGeneralSectors'], ARRAY[]::TEXT[]),
    ('gen_shiftinfo', ARRAY['mnuGeneralShift'], ARRAY[]::TEXT[]),
    ('gen_staffgroups', ARRAY['mnuStaffGroupInfo'], ARRAY[]::TEXT[]),
    ('gen_storeinfo', ARRAY[]::TEXT[], ARRAY['*']),
    ('gen_testcategoryinfo', ARRAY['mnuTestCategoryInfo'], ARRAY[]::TEXT[]),
    ('gen_testsinfo', ARRAY['mnuLabTestInfo'], ARRAY[]::TEXT[]),
    ('gen_unitcategoriesinfo', ARRAY['mnuGeneralUnitsInfo'], ARRAY[]::TEXT[]),
    ('gen_units', ARRAY['mnuGeneralUnitsInfo'], ARRAY[]::TEXT[]),
    ('groups', ARRAY[]::TEXT[], ARRAY[]::TEXT[]),
    ('ledgertotalsleft', ARRAY[]::TEXT[], ARRAY[]::TEXT[]),
    ('ledgertotalsqueue', ARRAY[]::TEXT[], ARRAY[]::TEXT[]),
    ('monthlybalances', ARRAY[]::TEXT[], ARRAY[]::TEXT[]),
    ('orders', ARRAY[]::TEXT[], ARRAY[]::TEXT[]),
    ('packages', ARRAY['mnuPackageInfo', 'mnuPackageDetail'], ARRAY[]::TEXT[]),
    ('packagesdetail', ARRAY['mnuPackageDetail'], ARRAY[]::TEXT[]),
    ('panelcompany', ARRAY['mnuGenralPanelCompanyInfo'], ARRAY[]::TEXT[]),
    ('productratequeue', ARRAY[]::TEXT[], ARRAY[]::TEXT[]),
    ('productratetotals', ARRAY[]::TEXT[], ARRAY[]::TEXT[]),
    ('sessionbalances', ARRAY['mnuAccCOA', 'mnuAccReceiveables', 'mnuAccPayables', 'mnuEmployeesInfo'], ARRAY['mnuAccOpening', 'mnuUtil_Session']),
    ('sessionbalancesinc', ARRAY[]::TEXT[], ARRAY['mnuUtil_Session']),
    ('sessioninfo', ARRAY[]::TEXT[], ARRAY['mnuUtil_Session']),
    ('sessiontotals', ARRAY[]::TEXT[], ARRAY[]::TEXT[]),
    ('stockbalances', ARRAY['mnuInvStockOpening', 'mnuGeneralProducts'], ARRAY['mnuUtil_Session']),
    ('stockdaytotals', ARRAY[]::TEXT[], ARRAY[]::TEXT[]),
    ('stocktotalsqueue', ARRAY[]::TEXT[], ARRAY[]::TEXT[]),
    ('tablerelationships', ARRAY[]::TEXT[], ARRAY['*']),
    ('voucher', ARRAY['mnuAccCPV', 'mnuAccCRV', 'mnuAccJV', 'mnuBankJV', 'mnuBPVoucher', 'mnuBRVoucher', 'mnuRecBookVoucher', 'mnuRecBookVoucher2', 'mnuRecBookVoucher3', 'mnuHospitalService', 'mnuHospitalPanelIndoor', 'mnuHospitalPanelOPD', 'mnuInvPurchase', 'mnuInv_PReturnVoucher', 'mnuInvSales', 'mnuInv_SRVoucher', 'mnuNetCashSale', 'mnuSalePending', 'mnuStockInVoucher', 'mnuStockOutVoucher', 'mnuTransDateChange', 'mnuStaffAdvanceVoucher', 'mnuStaffLoanVoucher', 'mnuStaffRefundVoucher', 'mnuStaffPayRollVoucher'], ARRAY['mnuUtil_Session']),
    ('voucherdetails', ARRAY['mnuAccCPV', 'mnuAccCRV', 'mnuAccJV', 'mnuBankJV', 'mnuBPVoucher', 'mnuBRVoucher', 'mnuRecBookVoucher', 'mnuRecBookVoucher2', 'mnuRecBookVoucher3', 'mnuHospitalService', 'mnuHospitalPanelIndoor', 'mnuHospitalPanelOPD', 'mnuInvPurchase', 'mnuInv_PReturnVoucher', 'mnuInvSales', 'mnuInv_SRVoucher', 'mnuNetCashSale', 'mnuSalePending', 'mnuStockInVoucher', 'mnuStockOutVoucher', 'mnuTransferAccData', 'mnuStaffAdvanceVoucher', 'mnuStaffLoanVoucher', 'mnuStaffRefundVoucher', 'mnuStaffPayRollVoucher'], ARRAY['mnuUtil_Session'])
$$;
-- [end]
