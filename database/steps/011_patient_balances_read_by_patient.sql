-- From version 10 to version 11: a patient's balance is read for that patient alone, through
-- each table's patient index (the 'Dr' voucher lines that name a patient get one, the lines of
-- no patient left out of it), and the patients whose balance may be other than 0 are named by
-- the documents not paid and the lines that name a patient, so that the list of patients'
-- balances reads those patients alone.

CREATE INDEX ix_VoucherDetails_Patient ON VoucherDetails (DrOrCr, PatientID, VoucherID, Amount) WHERE PatientID <> 1;
CREATE INDEX ix_ReceiptsInfo_Unsettled ON data_ReceiptsInfo (PatientID) WHERE COALESCE(Paid, 0) <> 1;
DROP VIEW IF EXISTS vw_PatientCurrentBalance;
CREATE VIEW vw_PatientCurrentBalance AS
SELECT
    q.PatientID,
    q.PatientName,
    q.PanelCompanyID,
    q.PanelCompanyName,
    q.Opening,
    q.TotalDebit,
    q.TotalCredit,
    q.TotalDebit - q.TotalCredit AS Ending
FROM (
    SELECT
        p.PatientID,
        p.PatientName,
        p.PanelCompanyID,
        COALESCE(pc.PanelCompanyName, '.') AS PanelCompanyName,
        CAST(0 AS AMOUNT) AS Opening,
        COALESCE((SELECT SUM(ri.Credit) FROM vw_ReceiptsInfo ri WHERE ri.PatientID = p.PatientID), 0)
        + COALESCE((SELECT SUM(COALESCE(b.TotalAmount, 0)) FROM data_PatientAdmitInfo b
                    WHERE b.PatientID = p.PatientID AND b.Type = 'DISCHARGE' AND b.AdmitID > 0), 0)
        + COALESCE((SELECT SUM(COALESCE(t.TotalPackage, 0)) FROM data_PatientTreatmentInfo t
                    WHERE t.PatientID = p.PatientID AND t.TreatmentID > 0), 0) AS TotalDebit,
        COALESCE((SELECT SUM(ri.Debit) FROM vw_ReceiptsInfo ri WHERE ri.PatientID = p.PatientID), 0)
        + COALESCE((SELECT SUM(COALESCE(d.Amount, 0)) FROM VoucherDetails d
                    JOIN Voucher v ON v.VoucherID = d.VoucherID
                    WHERE d.DrOrCr = 'Dr' AND d.PatientID = p.PatientID AND d.PatientID <> 1
                      AND d.VoucherID > 0), 0) AS TotalCredit
    FROM gen_PatientsInfo p
    LEFT JOIN PanelCompany pc ON pc.PanelCompanyID = p.PanelCompanyID AND p.PanelCompanyID <> 0
    WHERE p.PatientID <> 1
) q;
CREATE VIEW vw_PatientsUnsettled AS
SELECT r.PatientID FROM data_ReceiptsInfo r WHERE COALESCE(r.Paid, 0) <> 1
UNION ALL
SELECT b.PatientID FROM data_PatientAdmitInfo b WHERE b.Type = 'DISCHARGE'
UNION ALL
SELECT t.PatientID FROM data_PatientTreatmentInfo t
UNION ALL
SELECT d.PatientID FROM VoucherDetails d WHERE d.DrOrCr = 'Dr' AND d.PatientID <> 1;
