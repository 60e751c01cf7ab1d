-- From version 6 to version 7: the record navigation of the inventory documents and of the
-- receipts counts a kind's documents of a session and finds their ends and neighbours through an
-- index by session, kind and key.

CREATE INDEX ix_ReceiptsInfo_SessionTypeKey ON data_ReceiptsInfo (SessionID, Type, ReceiptID);
CREATE INDEX ix_SalesInfo_SessionTypeKey ON data_SalesInfo (SessionID, Type, SalesID, PartyID);
