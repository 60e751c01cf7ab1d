-- The delivered chart of accounts and receipt types. No session is delivered: the program
-- opens the first session, so no SessionBalances row is delivered either.

-- Level-1 headings, one per account type. Every account takes its parent's type, so these
-- rows fix the types' spelling for the whole chart; they cannot be edited or deleted.
INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, ParentAccount, AccountLevel, ReadOnly, Discontinue, Remarks, ThroughSystemOnly) VALUES (100000, 'ASSETS', 'ASSESTS', 'General', 0, 1, 1, 0, NULL, 0);
INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, ParentAccount, AccountLevel, ReadOnly, Discontinue, Remarks, ThroughSystemOnly) VALUES (200000, 'LIABILITIES', 'LIABILITIES', 'General', 0, 1, 1, 0, NULL, 0);
INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, ParentAccount, AccountLevel, ReadOnly, Discontinue, Remarks, ThroughSystemOnly) VALUES (300000, 'EQUITY', 'EQUITY', 'General', 0, 1, 1, 0, NULL, 0);
INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, ParentAccount, AccountLevel, ReadOnly, Discontinue, Remarks, ThroughSystemOnly) VALUES (400000, 'REVENUES', 'REVENUES', 'General', 0, 1, 1, 0, NULL, 0);
INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, ParentAccount, AccountLevel, ReadOnly, Discontinue, Remarks, ThroughSystemOnly) VALUES (500000, 'EXPENSES', 'EXPENSES', 'General', 0, 1, 1, 0, NULL, 0);
INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, ParentAccount, AccountLevel, ReadOnly, Discontinue, Remarks, ThroughSystemOnly) VALUES (600000, 'CAPITAL', 'CAPITAL', 'General', 0, 1, 1, 0, NULL, 0);
INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, ParentAccount, AccountLevel, ReadOnly, Discontinue, Remarks, ThroughSystemOnly) VALUES (700000, 'ADJUSTMENTS', 'ADJUST', 'General', 0, 1, 1, 0, NULL, 0);

-- Cash: the settings' default cash account 110001 under its level-2 heading.
INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, ParentAccount, AccountLevel, ReadOnly, Discontinue, Remarks, ThroughSystemOnly) VALUES (110000, 'Cash', 'ASSESTS', 'General', 100000, 2, 1, 0, NULL, 0);
INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, ParentAccount, AccountLevel, ReadOnly, Discontinue, Remarks, ThroughSystemOnly) VALUES (110001, 'Cash In Hand', 'ASSESTS', 'Detail', 110000, 3, 0, 0, NULL, 0);

-- Headings for the parties' accounts: receivable parties under the assets, payable
-- parties (suppliers, doctors, consultants) under the liabilities.
INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, ParentAccount, AccountLevel, ReadOnly, Discontinue, Remarks, ThroughSystemOnly) VALUES (120000, 'Accounts Receivable', 'ASSESTS', 'General', 100000, 2, 1, 0, NULL, 0);
INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, ParentAccount, AccountLevel, ReadOnly, Discontinue, Remarks, ThroughSystemOnly) VALUES (210000, 'Accounts Payable', 'LIABILITIES', 'General', 200000, 2, 1, 0, NULL, 0);

-- The account of the walk-in cash party of counter sales (party 1, "NET CASH SALE"), kept
-- through its party like every party account.
INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, ParentAccount, AccountLevel, ReadOnly, Discontinue, Remarks, ThroughSystemOnly) VALUES (120001, 'NET CASH SALE', 'ASSESTS', 'Detail', 120000, 3, 1, 0, 'Auto Generate Party Account', 1);

-- Income of the counter receipts: the account of the delivered receipt types.
INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, ParentAccount, AccountLevel, ReadOnly, Discontinue, Remarks, ThroughSystemOnly) VALUES (410000, 'Hospital Income', 'REVENUES', 'General', 400000, 2, 1, 0, NULL, 0);
INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, ParentAccount, AccountLevel, ReadOnly, Discontinue, Remarks, ThroughSystemOnly) VALUES (410001, 'Counter Receipts Income', 'REVENUES', 'Detail', 410000, 3, 0, 0, NULL, 0);

-- Receipt types with fixed keys. Reports select receipts by these keys: 3 (ECG in the
-- admission room report; the treatment payments of the treatment and follow-up reports),
-- 6 admission fee, 7 recovery charges, 14 sugar, 8, 16 and 33 the OPD laboratory
-- receipts; 4, 8 and 10 carry item lines (the products of categories 4, 7 and 8).
INSERT INTO gen_ReceiptTypesInfo (ReceiptTypeID, ReceiptTypeTitle, ReceiptAccountNo, RDType, CalculateDrPercent, ExcludeRecovery, Discontinue) VALUES (3, 'ECG / Treatment', 410001, 1, 0, 0, 0);
INSERT INTO gen_ReceiptTypesInfo (ReceiptTypeID, ReceiptTypeTitle, ReceiptAccountNo, RDType, CalculateDrPercent, ExcludeRecovery, Discontinue) VALUES (4, 'Item Receipts (Category 4)', 410001, 1, 0, 0, 0);
INSERT INTO gen_ReceiptTypesInfo (ReceiptTypeID, ReceiptTypeTitle, ReceiptAccountNo, RDType, CalculateDrPercent, ExcludeRecovery, Discontinue) VALUES (6, 'Admission Fee', 410001, 1, 0, 0, 0);
INSERT INTO gen_ReceiptTypesInfo (ReceiptTypeID, ReceiptTypeTitle, ReceiptAccountNo, RDType, CalculateDrPercent, ExcludeRecovery, Discontinue) VALUES (7, 'Recovery Charges', 410001, 1, 0, 0, 0);
INSERT INTO gen_ReceiptTypesInfo (ReceiptTypeID, ReceiptTypeTitle, ReceiptAccountNo, RDType, CalculateDrPercent, ExcludeRecovery, Discontinue) VALUES (8, 'Laboratory', 410001, 1, 0, 0, 0);
INSERT INTO gen_ReceiptTypesInfo (ReceiptTypeID, ReceiptTypeTitle, ReceiptAccountNo, RDType, CalculateDrPercent, ExcludeRecovery, Discontinue) VALUES (10, 'Item Receipts (Category 8)', 410001, 1, 0, 0, 0);
INSERT INTO gen_ReceiptTypesInfo (ReceiptTypeID, ReceiptTypeTitle, ReceiptAccountNo, RDType, CalculateDrPercent, ExcludeRecovery, Discontinue) VALUES (14, 'Sugar', 410001, 1, 0, 0, 0);
INSERT INTO gen_ReceiptTypesInfo (ReceiptTypeID, ReceiptTypeTitle, ReceiptAccountNo, RDType, CalculateDrPercent, ExcludeRecovery, Discontinue) VALUES (16, 'Laboratory 2', 410001, 1, 0, 0, 0);
INSERT INTO gen_ReceiptTypesInfo (ReceiptTypeID, ReceiptTypeTitle, ReceiptAccountNo, RDType, CalculateDrPercent, ExcludeRecovery, Discontinue) VALUES (33, 'Laboratory 3', 410001, 1, 0, 0, 0);
