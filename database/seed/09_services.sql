-- The fixed charge slots 1 to 30 of the bill and stay services windows, given their ids here
-- on both engines so that every free service item added later gets an id above 35 (31 to 35
-- are the fixed-field bill's own fees, below).
-- Each id keeps the meaning each window gives it: the default stay window charges the package
-- fee in 9, day charges at the charge type's rate in 13 and at the room's in 14, and the
-- laboratory and X-ray orders in 16 and 17 (the receipt-book report reads 16 as laboratory);
-- the other titles are the fee boxes of the fixed-field discharge bill, and the slots no window
-- names are plain service slots. Titles, rates, item filters and income accounts are the
-- hospital's to change.
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (1, 'Service Slot 1', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (2, 'Surgeon Fee', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (3, 'Assistant Surgeon Fee', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (4, 'Anesthesia Fee', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (5, 'O.T Charges', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (6, 'Visit Charges', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (7, 'Room Charges', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (8, 'Admission Fee', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (9, 'Package Fee', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (10, 'ECG / ECHO Charges', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (11, 'Ligasure Charges', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (12, 'A.C / Heater Charges', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (13, 'Day Charges', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (14, 'Room Day Charges', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (15, 'Medicine Charges', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (16, 'Lab Charges', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (17, 'X-Ray Charges', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (18, 'Hospital Services 01', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (19, 'Hospital Services 02', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (20, 'Hospital Services 03', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (21, 'Hospital Services 04', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (22, 'Service Slot 22', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (23, 'Service Slot 23', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (24, 'Service Slot 24', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (25, 'Service Slot 25', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (26, 'Service Slot 26', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (27, 'Service Slot 27', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (28, 'Service Slot 28', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (29, 'Service Slot 29', '', '', 0, NULL, 0);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (30, 'Service Slot 30', '', '', 0, NULL, 0);
-- The fixed-field discharge bill's own fees whose slot ids (9, 13, 14, 16, 17) mean another
-- charge on the stay windows' and the grid bill's lines: each posts to the income account of
-- the charge type titled as its box, found by that title. Discontinued, so that no stay window
-- offers them as services; their accounts are the hospital's to set.
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (31, 'Recovery Charges', '', '', 0, NULL, 1);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (32, 'Refill Charges', '', '', 0, NULL, 1);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (33, 'Service Charges', '', '', 0, NULL, 1);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (34, 'Others Const. Visit Charges', '', '', 0, NULL, 1);
INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, Remarks, CIDString, DefaultRate, ChargesAccountNo, Discontinue) VALUES (35, 'B.T/ Other Procedures', '', '', 0, NULL, 1);
