-- Account books and financial statements: the voucher line view that the
-- ledgers, cash book, daily vouchers, vouchers summary and monthly comparisons
-- read (the party reports' sector-wise analysis reads it too).

-- One row per voucher line with its header, its account's title, the amount
-- split by side (Debit, Credit) and signed (Amount = Debit - Credit).
-- Remarks is the line's own remarks (VoucherDetails.Remarks), not the header's.
-- VoucherDetailID keeps a voucher's lines in the order they were entered.
CREATE VIEW VW_Vouchers AS
SELECT v.VoucherID AS VoucherID,
       d.VoucherDetailID AS VoucherDetailID,
       v.VoucherDate AS VoucherDate,
       v.VoucherNo AS VoucherNo,
       v.SessionID AS SessionID,
       v.BusinessUnitID AS BusinessUnitID,
       v.ReadOnly AS ReadOnly,
       d.AccountNo AS AccountNo,
       a.AccountTitle AS AccountTitle,
       d.DrOrCr AS DrOrCr,
       CASE WHEN d.DrOrCr = 'Dr' THEN COALESCE(d.Amount, 0) ELSE 0 END AS Debit,
       CASE WHEN d.DrOrCr = 'Cr' THEN COALESCE(d.Amount, 0) ELSE 0 END AS Credit,
       CASE WHEN d.DrOrCr = 'Dr' THEN COALESCE(d.Amount, 0)
            WHEN d.DrOrCr = 'Cr' THEN 0 - COALESCE(d.Amount, 0)
            ELSE 0 END AS Amount,
       d.Remarks AS Remarks
FROM VoucherDetails d
INNER JOIN Voucher v ON v.VoucherID = d.VoucherID
LEFT OUTER JOIN Accounts a ON a.AccountNo = d.AccountNo;

-- The books narrow the voucher lines by session (ix_Voucher_SessionDate), account
-- (ix_VoucherDetails_Account) and period (ix_Voucher_Date); a business unit's book of a
-- period reads its vouchers through this one.
CREATE INDEX ix_Voucher_UnitDate ON Voucher (BusinessUnitID, VoucherDate, VoucherID);
