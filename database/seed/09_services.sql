-- Fixed charge slots 1 to 30 of the bill and stay services windows.
-- Each id has its own meaning in those windows, so the rows must exist before any free
-- service item is added (free items then start at id 31). Titles follow the fee boxes
-- of the fixed-field discharge bill; the other slots carry neutral titles to be renamed
-- on site. Rates, item filters and income accounts are left for the hospital to set.
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (1, 'Charge Slot 01', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (2, 'Surgeon Fee', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (3, 'Assistant Surgeon Fee', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (4, 'Anesthesia Fee', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (5, 'O.T Charges', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (6, 'Visit Charges', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (7, 'Room Charges', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (8, 'Admission Fee', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (9, 'Recovery Charges', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (10, 'ECG / ECHO Charges', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (11, 'Ligasure Charges', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (12, 'A.C / Heater Charges', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (13, 'Refill Charges', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (14, 'Service Charges', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (15, 'Medicine Charges', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (16, 'Others Const. Visit Charges', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (17, 'B.T/ Other Procedures', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (18, 'Hospital Services 01', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (19, 'Hospital Services 02', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (20, 'Hospital Services 03', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (21, 'Hospital Services 04', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (22, 'Charge Slot 22', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (23, 'Charge Slot 23', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (24, 'Charge Slot 24', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (25, 'Charge Slot 25', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (26, 'Charge Slot 26', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (27, 'Charge Slot 27', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (28, 'Charge Slot 28', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (29, 'Charge Slot 29', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (30, 'Charge Slot 30', '', '', 0, NULL, 0);
