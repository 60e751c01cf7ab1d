-- From version 11 to version 12: every bill holds the figures its readers print, whichever
-- window made it, and the fixed-field bill's own fees have charge types of their own.
--
-- The fixed-field bill's recovery, refill, service charges, other consultants' visits and
-- procedures post to the income account of the charge type titled as their box. A database
-- without such a charge type gets one, discontinued, with the account the fee's slot had, so
-- that its postings go on where they went until the hospital gives each its own account.
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue)
SELECT (SELECT COALESCE(MAX(k.ChargesID), 0) + 1 FROM gen_ChargesInfo k), 'Recovery Charges', '', '', 0, (SELECT s.ChargesAccountNo FROM gen_ChargesInfo s WHERE s.ChargesID = 9), 1
WHERE NOT EXISTS (SELECT 1 FROM gen_ChargesInfo o WHERE o.ChargesTitle = 'Recovery Charges');
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue)
SELECT (SELECT COALESCE(MAX(k.ChargesID), 0) + 1 FROM gen_ChargesInfo k), 'Refill Charges', '', '', 0, (SELECT s.ChargesAccountNo FROM gen_ChargesInfo s WHERE s.ChargesID = 13), 1
WHERE NOT EXISTS (SELECT 1 FROM gen_ChargesInfo o WHERE o.ChargesTitle = 'Refill Charges');
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue)
SELECT (SELECT COALESCE(MAX(k.ChargesID), 0) + 1 FROM gen_ChargesInfo k), 'Service Charges', '', '', 0, (SELECT s.ChargesAccountNo FROM gen_ChargesInfo s WHERE s.ChargesID = 14), 1
WHERE NOT EXISTS (SELECT 1 FROM gen_ChargesInfo o WHERE o.ChargesTitle = 'Service Charges');
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue)
SELECT (SELECT COALESCE(MAX(k.ChargesID), 0) + 1 FROM gen_ChargesInfo k), 'Others Const. Visit Charges', '', '', 0, (SELECT s.ChargesAccountNo FROM gen_ChargesInfo s WHERE s.ChargesID = 16), 1
WHERE NOT EXISTS (SELECT 1 FROM gen_ChargesInfo o WHERE o.ChargesTitle = 'Others Const. Visit Charges');
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue)
SELECT (SELECT COALESCE(MAX(k.ChargesID), 0) + 1 FROM gen_ChargesInfo k), 'B.T/ Other Procedures', '', '', 0, (SELECT s.ChargesAccountNo FROM gen_ChargesInfo s WHERE s.ChargesID = 17), 1
WHERE NOT EXISTS (SELECT 1 FROM gen_ChargesInfo o WHERE o.ChargesTitle = 'B.T/ Other Procedures');
-- The keys are given, as a database restored from an earlier version's backup may hold a
-- charge type sequence behind its rows; the next charge type entered takes the key after them.
-- [postgresql]
SELECT setval(pg_get_serial_sequence('gen_chargesinfo', 'chargesid'), (SELECT COALESCE(MAX(ChargesID), 0) + 1 FROM gen_ChargesInfo), false);
-- [end]

-- The grid bill's earlier bills (those without a voucher) stored neither their receipts nor
-- their balance nor their fee columns. Their advance held the receipts of the advance types 9
-- and 20 as well, which now count among the receipts: the advance keeps what no receipt held.
UPDATE data_PatientAdmitInfo SET AdvanceRec = CASE
    WHEN COALESCE(AdvanceRec, 0) - COALESCE((SELECT SUM(r.TotalAmount) FROM data_PatientReceiptsDetail l
        INNER JOIN data_ReceiptsInfo r ON r.ReceiptID = l.ReceiptID
        WHERE l.AdmitID = data_PatientAdmitInfo.AdmitID AND l.Type = 'REC' AND r.ReceiptTypeID IN (9, 20)), 0) > 0
    THEN COALESCE(AdvanceRec, 0) - COALESCE((SELECT SUM(r.TotalAmount) FROM data_PatientReceiptsDetail l
        INNER JOIN data_ReceiptsInfo r ON r.ReceiptID = l.ReceiptID
        WHERE l.AdmitID = data_PatientAdmitInfo.AdmitID AND l.Type = 'REC' AND r.ReceiptTypeID IN (9, 20)), 0)
    ELSE 0 END
WHERE Type = 'DISCHARGE' AND AccountVoucherID IS NULL;
UPDATE data_PatientAdmitInfo SET TotalReceipts = COALESCE((SELECT SUM(r.TotalAmount) FROM data_PatientReceiptsDetail l
        INNER JOIN data_ReceiptsInfo r ON r.ReceiptID = l.ReceiptID
        WHERE l.AdmitID = data_PatientAdmitInfo.AdmitID AND l.Type = 'REC'), 0)
WHERE Type = 'DISCHARGE' AND AccountVoucherID IS NULL;
UPDATE data_PatientAdmitInfo SET Balance = COALESCE(TotalAmount, 0) - COALESCE(AdvanceRec, 0) - COALESCE(TotalReceipts, 0)
    + COALESCE((SELECT SUM(r.TotalAmount) FROM data_PatientReceiptsDetail l
        INNER JOIN data_ReceiptsInfo r ON r.ReceiptID = l.ReceiptID
        WHERE l.AdmitID = data_PatientAdmitInfo.AdmitID AND l.Type = 'EXP'), 0)
    - COALESCE(BalanceRec, 0)
WHERE Type = 'DISCHARGE' AND AccountVoucherID IS NULL;
-- Their fee columns from their lines, each slot in the column of the fee it means on the grid
-- bill (the stay windows' meaning of the slots).
UPDATE data_PatientAdmitInfo SET
    PackageFee = (SELECT COALESCE(SUM(d.Amount), 0) FROM data_PatientChargesDetail d WHERE d.AdmitID = data_PatientAdmitInfo.AdmitID AND d.ChargesID = 9),
    SurgeonFee = (SELECT COALESCE(SUM(d.Amount), 0) FROM data_PatientChargesDetail d WHERE d.AdmitID = data_PatientAdmitInfo.AdmitID AND d.ChargesID = 2),
    AssistantSurgeonFee = (SELECT COALESCE(SUM(d.Amount), 0) FROM data_PatientChargesDetail d WHERE d.AdmitID = data_PatientAdmitInfo.AdmitID AND d.ChargesID = 3),
    AnesthesiaFee = (SELECT COALESCE(SUM(d.Amount), 0) FROM data_PatientChargesDetail d WHERE d.AdmitID = data_PatientAdmitInfo.AdmitID AND d.ChargesID = 4),
    OTCharges = (SELECT COALESCE(SUM(d.Amount), 0) FROM data_PatientChargesDetail d WHERE d.AdmitID = data_PatientAdmitInfo.AdmitID AND d.ChargesID = 5),
    Visits = (SELECT COALESCE(SUM(d.Amount), 0) FROM data_PatientChargesDetail d WHERE d.AdmitID = data_PatientAdmitInfo.AdmitID AND d.ChargesID = 6),
    RoomCharges = (SELECT COALESCE(SUM(d.Amount), 0) FROM data_PatientChargesDetail d WHERE d.AdmitID = data_PatientAdmitInfo.AdmitID AND d.ChargesID IN (7, 14)),
    AdmissionFee = (SELECT COALESCE(SUM(d.Amount), 0) FROM data_PatientChargesDetail d WHERE d.AdmitID = data_PatientAdmitInfo.AdmitID AND d.ChargesID = 8),
    ECG = (SELECT COALESCE(SUM(d.Amount), 0) FROM data_PatientChargesDetail d WHERE d.AdmitID = data_PatientAdmitInfo.AdmitID AND d.ChargesID = 10),
    Sugar = (SELECT COALESCE(SUM(d.Amount), 0) FROM data_PatientChargesDetail d WHERE d.AdmitID = data_PatientAdmitInfo.AdmitID AND d.ChargesID = 11),
    Others = (SELECT COALESCE(SUM(d.Amount), 0) FROM data_PatientChargesDetail d WHERE d.AdmitID = data_PatientAdmitInfo.AdmitID AND d.ChargesID = 12),
    Pharmacy = (SELECT COALESCE(SUM(d.Amount), 0) FROM data_PatientChargesDetail d WHERE d.AdmitID = data_PatientAdmitInfo.AdmitID AND d.ChargesID = 15 AND d.Amount > 0),
    PharmacyRet = (SELECT COALESCE(SUM(-d.Amount), 0) FROM data_PatientChargesDetail d WHERE d.AdmitID = data_PatientAdmitInfo.AdmitID AND d.ChargesID = 15 AND d.Amount < 0),
    HService1 = (SELECT COALESCE(SUM(d.Amount), 0) FROM data_PatientChargesDetail d WHERE d.AdmitID = data_PatientAdmitInfo.AdmitID AND d.ChargesID = 18),
    HService2 = (SELECT COALESCE(SUM(d.Amount), 0) FROM data_PatientChargesDetail d WHERE d.AdmitID = data_PatientAdmitInfo.AdmitID AND d.ChargesID = 19),
    HService3 = (SELECT COALESCE(SUM(d.Amount), 0) FROM data_PatientChargesDetail d WHERE d.AdmitID = data_PatientAdmitInfo.AdmitID AND d.ChargesID = 20),
    HService4 = (SELECT COALESCE(SUM(d.Amount), 0) FROM data_PatientChargesDetail d WHERE d.AdmitID = data_PatientAdmitInfo.AdmitID AND d.ChargesID = 21)
WHERE Type = 'DISCHARGE' AND AccountVoucherID IS NULL;
