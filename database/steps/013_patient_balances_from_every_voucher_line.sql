-- From version 12 to version 13: a patient's balance counts every ledger voucher line that names
-- him by its side (vw_PatientVoucherLines): a receipt through a bank voucher counts whether or not
-- each entry has its counter line, a payment to him raises his balance, and a panel bill's claim
-- and settlement are the panel company's; the totals and the balance are exact to the ten-
-- thousandth. The patients who may owe are named by the lines of either side.

DROP VIEW IF EXISTS vw_PatientCurrentBalance;
DROP VIEW IF EXISTS vw_PatientsUnsettled;
CREATE VIEW vw_PatientVoucherLines AS
SELECT
    d.PatientID,
    d.VoucherID,
    d.VoucherDetailID,
    v.VoucherDate,
    v.VoucherNo,
    d.AccountNo,
    d.DrOrCr,
    CASE WHEN d.DrOrCr = 'Dr' THEN COALESCE(d.Amount, 0) ELSE 0 END AS Debit,
    CASE WHEN d.DrOrCr = 'Cr' THEN COALESCE(d.Amount, 0) ELSE 0 END AS Credit,
    d.Remarks
FROM VoucherDetails d
JOIN Voucher v ON v.VoucherID = d.VoucherID
WHERE d.DrOrCr IN ('Dr', 'Cr') AND d.PatientID <> 1 AND d.VoucherID > 0
  AND d.AccountNo <> COALESCE(v.BankAccountID, 0)
  AND NOT EXISTS (SELECT 1 FROM data_Panelinfo pj WHERE pj.AccountVoucherID = d.VoucherID)
  AND NOT EXISTS (SELECT 1 FROM data_Panelinfo pb WHERE pb.BRID = d.VoucherID);
CREATE VIEW vw_PatientCurrentBalance AS
SELECT
    q.PatientID,
    q.PatientName,
    q.PanelCompanyID,
    q.PanelCompanyName,
    q.Opening,
    q.TotalDebit,
    q.TotalCredit,
    ROUND(q.TotalDebit - q.TotalCredit, 4) AS Ending
FROM (
    SELECT
        p.PatientID,
        p.PatientName,
        p.PanelCompanyID,
        COALESCE(pc.PanelCompanyName, '.') AS PanelCompanyName,
        CAST(0 AS AMOUNT) AS Opening,
        ROUND(COALESCE((SELECT SUM(ri.Credit) FROM vw_ReceiptsInfo ri WHERE ri.PatientID = p.PatientID), 0)
        + COALESCE((SELECT SUM(COALESCE(b.TotalAmount, 0)) FROM data_PatientAdmitInfo b
                    WHERE b.PatientID = p.PatientID AND b.Type = 'DISCHARGE' AND b.AdmitID > 0), 0)
        + COALESCE((SELECT SUM(COALESCE(t.TotalPackage, 0)) FROM data_PatientTreatmentInfo t
                    WHERE t.PatientID = p.PatientID AND t.TreatmentID > 0), 0)
        + COALESCE((SELECT SUM(l.Debit) FROM vw_PatientVoucherLines l
                    WHERE l.PatientID = p.PatientID AND l.PatientID <> 1), 0), 4) AS TotalDebit,
        ROUND(COALESCE((SELECT SUM(ri.Debit) FROM vw_ReceiptsInfo ri WHERE ri.PatientID = p.PatientID), 0)
        + COALESCE((SELECT SUM(l.Credit) FROM vw_PatientVoucherLines l
                    WHERE l.PatientID = p.PatientID AND l.PatientID <> 1), 0), 4) AS TotalCredit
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
SELECT d.PatientID FROM VoucherDetails d WHERE d.DrOrCr IN ('Dr', 'Cr') AND d.PatientID <> 1;
