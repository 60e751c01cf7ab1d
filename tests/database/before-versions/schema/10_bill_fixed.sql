-- Discharge bill receipt links.
--
-- One row per document that a discharge bill accounts for: AdmitID is the bill's
-- 'DISCHARGE' row, ReceiptID the receipt, expense receipt or patient journal voucher,
-- Type 'REC' for the bill's receipts and 'EXP' for its refunds and expenses.
-- A link has no key of its own: a bill's links are always replaced or deleted as a whole
-- (by AdmitID), and a document's links go with the document (by ReceiptID). The same
-- document may be linked to two bills.
CREATE TABLE data_PatientReceiptsDetail (
    AdmitID INTEGER,
    ReceiptID INTEGER,
    Type CITEXT
);
CREATE INDEX ix_PatientReceiptsDetail_Admit ON data_PatientReceiptsDetail (AdmitID);
CREATE INDEX ix_PatientReceiptsDetail_Receipt ON data_PatientReceiptsDetail (ReceiptID);
