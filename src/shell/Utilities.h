#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTreeView;
class QFileSystemModel;

// Takes a full backup of the database in use to the backup device of the settings, on demand.
class frm_BackUpDB : public QWidget {
    Q_OBJECT
public:
    explicit frm_BackUpDB(QWidget* parent = nullptr);

    QLabel* lbl_Caption = nullptr;
    QComboBox* Cbo_BackUpDevice = nullptr;
    QPushButton* cmd_Ok = nullptr;
    QPushButton* cmd_Cancel = nullptr;
    QStatusBar* StatusBar1 = nullptr;

private:
    void takeBackup();
};

// Replaces the database in use with a backup file picked in the file system.
class frm_RestoreDB : public QWidget {
    Q_OBJECT
public:
    explicit frm_RestoreDB(QWidget* parent = nullptr);

    QComboBox* Drive = nullptr;
    QTreeView* Dir = nullptr;
    QListWidget* File = nullptr;
    QLineEdit* txt_extension = nullptr;
    QPushButton* cmd_Restore = nullptr;
    QPushButton* cmd_Close = nullptr;

    // The folder the lists show; moving there shows its files.
    QString folder() const { return folder_; }
    void openFolder(const QString& path);

    // Asks for the password of the database's owner (the role named), as whom a PostgreSQL
    // restore runs when the user's own login is not that role; nothing when the user cancels.
    // The password serves that restore alone. Tests replace it.
    std::function<std::optional<QString>(const QString& owner)> askOwnerPassword;

private:
    void refreshFiles();
    void restore();
    // The folder the lists show made the tree's current one, opened and in view.
    void revealFolder();

    QFileSystemModel* folders_ = nullptr;
    QString folder_;
    // The tree keeps the folder it started at in view until the user turns to it.
    bool followStart_ = false;
    bool revealing_ = false;
    // Named by the connection in use when the window opens, kept for its whole life.
    QString databaseName_;
};

// Writes the rows of TableRelationships out as a script of INSERT statements.
class frmTableRelationShipScript : public QWidget {
    Q_OBJECT
public:
    explicit frmTableRelationShipScript(QWidget* parent = nullptr);

    QLabel* lbl_Caption = nullptr;
    QPushButton* cmd_Generate = nullptr;
    QPlainTextEdit* txt_Remarks = nullptr;
    QStatusBar* stb_Message = nullptr;

    // Asks where the script goes, given the proposed path; empty when the user cancels. Tests
    // replace it.
    std::function<QString(const QString& proposed)> askScriptPath;

private:
    void generate();
};

// One INSERT statement per row of TableRelationships, in the order the database returns them:
// quotes doubled, a Null written as an empty literal.
QStringList TableRelationshipStatements();
