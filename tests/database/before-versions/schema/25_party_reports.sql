-- Party reports: the voucher line view of the party-wise running ledger.

-- One row per voucher line of every voucher kind with its header and its
-- account's title. Opening is 0 on every line: the balance brought forward is
-- handed to the layout separately. Remarks is the line's own remarks.
CREATE VIEW vw_VoucherDetailsWithOpening AS
SELECT v.VoucherID AS VoucherID,
       v.VoucherDate AS VoucherDate,
       v.VoucherNo AS VoucherNo,
       d.AccountNo AS AccountNo,
       a.AccountTitle AS AccountTitle,
       CAST(0 AS NUMERIC(19,4)) AS Opening,
       CASE WHEN d.DrOrCr = 'Dr' THEN COALESCE(d.Amount, 0) ELSE 0 END AS Debit,
       CASE WHEN d.DrOrCr = 'Cr' THEN COALESCE(d.Amount, 0) ELSE 0 END AS Credit,
       d.DrOrCr AS DrOrCr,
       d.Remarks AS Remarks,
       v.SessionID AS SessionID,
       v.BusinessUnitID AS BusinessUnitID
FROM VoucherDetails d
INNER JOIN Voucher v ON v.VoucherID = d.VoucherID
LEFT OUTER JOIN Accounts a ON a.AccountNo = d.AccountNo;
