-- Look-up groups delivered with the database (no window writes them).

-- Panel groups (Type 1). Group 1 is charged the room's hospital rate; group 2 is the
-- group whose companies get indoor panel bills from the discharge bill.
INSERT INTO Groups (GID, GName, Type) VALUES (1, 'Private (Hospital Rate)', 1);
INSERT INTO Groups (GID, GName, Type) VALUES (2, 'Indoor Panel', 1);

-- Room groups (Type 2).
INSERT INTO Groups (GID, GName, Type) VALUES (3, 'General Ward', 2);
INSERT INTO Groups (GID, GName, Type) VALUES (4, 'Private Room', 2);
INSERT INTO Groups (GID, GName, Type) VALUES (5, 'Intensive Care', 2);

-- X-ray film sizes (Type 3), in inches.
INSERT INTO Groups (GID, GName, Type) VALUES (6, '8 x 10', 3);
INSERT INTO Groups (GID, GName, Type) VALUES (7, '10 x 12', 3);
INSERT INTO Groups (GID, GName, Type) VALUES (8, '12 x 15', 3);
INSERT INTO Groups (GID, GName, Type) VALUES (9, '14 x 17', 3);

-- Panel letters (Type 4).
INSERT INTO Groups (GID, GName, Type) VALUES (10, 'Letter Received', 4);
INSERT INTO Groups (GID, GName, Type) VALUES (11, 'Letter Pending', 4);
