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
