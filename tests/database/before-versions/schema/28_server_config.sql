-- Server configuration: the backup devices. A backup device binds the name that the
-- settings carry in gen_AppConfig.BackUpAlias (the database name followed by "bk", for
-- the database Hospital: Hospitalbk) to the backup file it writes to (the backup folder,
-- the database name and "bk.BAK"). The server configuration tool adds the row when it
-- prepares a server; every backup replaces the file's earlier contents.
CREATE TABLE sys_BackupDevices (
    DeviceName CITEXT NOT NULL PRIMARY KEY,
    DeviceType CITEXT DEFAULT 'disk',
    PhysicalPath CITEXT
);
