#include "shell/Utilities.h"

#include "frame/Settings.h"
#include "frame/WindowDress.h"
#include "platform/db/Backup.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/RowStream.h"
#include "platform/login/LoginManager.h"
#include "platform/login/UserAccounts.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MemoBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WorkProgress.h"
#include "shell/BackUp.h"
#include "shell/frm_Main.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStorageInfo>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Swallows every key and every paste or drop into a box whose text only the program sets.
class ReadOnlyText : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Moving on, closing and the Alt keys of the window still work; every other key is
            // discarded.
            static const QList<int> passed{Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Escape,
                                           Qt::Key_Return, Qt::Key_Enter};
            return !(passed.contains(key->key()) || key->modifiers().testFlag(Qt::AltModifier));
        }
        case QEvent::Drop:
        case QEvent::InputMethod:
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

QLabel* captionFor(QWidget* window, const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text, window);
    label->setBuddy(buddy);
    return label;
}

} // namespace

// ---- backup ------------------------------------------------------------------------------

frm_BackUpDB::frm_BackUpDB(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frm_BackUpDB"));
    setWindowTitle(QStringLiteral(" Back Up DataBase"));
    lbl_Caption = frame::makeCaptionLabel(this, QStringLiteral("Back Up DataBase"));
    Cbo_BackUpDevice = ui::make<QComboBox>(this, "Cbo_BackUpDevice");
    Cbo_BackUpDevice->setEditable(true);
    Cbo_BackUpDevice->setInsertPolicy(QComboBox::NoInsert);
    Cbo_BackUpDevice->setContextMenuPolicy(Qt::NoContextMenu);
    Cbo_BackUpDevice->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
    Cbo_BackUpDevice->lineEdit()->setReadOnly(true);
    Cbo_BackUpDevice->lineEdit()->setAcceptDrops(false);
    auto* filter = new ReadOnlyText(this);
    Cbo_BackUpDevice->installEventFilter(filter);
    Cbo_BackUpDevice->lineEdit()->installEventFilter(filter);
    cmd_Ok = ui::make<QPushButton>(this, "cmd_Ok", QStringLiteral("&Ok"));
    // Enter on the Ok the window gives the focus presses it.
    cmd_Ok->setAutoDefault(true);
    cmd_Cancel = ui::make<QPushButton>(this, "cmd_Cancel", QStringLiteral("&Cancel"));
    StatusBar1 = ui::make<QStatusBar>(this, "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 12, 16, 0);
    grid->addWidget(lbl_Caption, 0, 0, 1, 3, Qt::AlignHCenter);
    grid->addWidget(
        captionFor(this, QStringLiteral("Database Backup &File Name"), Cbo_BackUpDevice), 1, 0);
    grid->addWidget(Cbo_BackUpDevice, 1, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmd_Ok);
    buttons->addWidget(cmd_Cancel);
    grid->addLayout(buttons, 2, 0, 1, 3);
    grid->addWidget(StatusBar1, 3, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    setMinimumWidth(460);

    frame::setDesktopBackground(this, QStringLiteral("formGraphicsSmall"));
    StatusBar1->showMessage(QStringLiteral("Please Select The One of Backup Option."));
    connect(cmd_Ok, &QPushButton::clicked, this, &frm_BackUpDB::takeBackup);
    connect(cmd_Cancel, &QPushButton::clicked, this, [this] { ui::closeChildWindow(this); });
    frame::runOnEveryActivation(this, [this] {
        Cbo_BackUpDevice->setEditText(gBackUpAlias);
        if (cmd_Ok->isEnabled())
            cmd_Ok->setFocus();
    });
}

void frm_BackUpDB::takeBackup() {
    if (Cbo_BackUpDevice->currentText().trimmed().isEmpty()) {
        ui::msgInformation(
            QStringLiteral("Please. Select A Valid Back Up Device From Combo Box....."));
        return;
    }
    StatusBar1->showMessage(QStringLiteral("Please Wait While Taking Backup..."));
    // The device is always the one of the settings; the box only shows it.
    if (BackUpDatabase(DefaultDatabaseName())) {
        ui::closeChildWindow(this);
        return;
    }
    // A failed backup was reported; the window stays for another try.
    StatusBar1->showMessage(QStringLiteral("Please Select The One of Backup Option."));
}

// ---- restore -----------------------------------------------------------------------------

namespace {

// The error box of a failed restore. The engines give the backup no error number of their own,
// so the box shows -1 where one would stand.
void showRestoreError(const QString& description, int number = -1) {
    ui::msgCritical(QStringLiteral("Error# %1\r\n\r\n%2").arg(number).arg(description),
                    QStringLiteral("Restore Error"));
}

// The other workstations connected to the database, which a restore must not pull the tables from
// under, as the server knows them: the name each one's program gives (its machine's host name),
// the role it logged in as and the address it came from, one text each. SQLite keeps no such list:
// its restore waits for their locks instead. The program's own reading connections (the reports'
// and the search lists') are not counted.
QStringList otherWorkstations(db::Connection& c) {
    if (c.engine() != db::Engine::PostgreSQL)
        return {};
    db::Statement s(
        QStringLiteral("SELECT application_name AS Name, usename AS RoleName, CAST(client_addr "
                       "AS TEXT) AS Address FROM pg_stat_activity WHERE datname = ? AND pid <> "
                       "pg_backend_pid() AND backend_type = 'client backend'"),
        {c.settings().database});
    QVariantList own;
    for (int pid : db::ReaderServerProcesses(c))
        own << pid;
    if (!own.isEmpty())
        s.addNotIn(QStringLiteral("pid"), own);
    s.sql += QStringLiteral(" ORDER BY backend_start, pid");
    db::RecordSet rs = c.query(s.sql, s.params);
    QStringList out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString name = rs.text(QStringLiteral("Name")).trimmed();
        const QString address = rs.text(QStringLiteral("Address")).trimmed();
        out << QStringLiteral("%1 (logged in as %2, %3)")
                   .arg(name.isEmpty() ? QStringLiteral("a program that names no workstation")
                                       : name,
                        rs.text(QStringLiteral("RoleName")),
                        address.isEmpty() ? QStringLiteral("through the server's own socket")
                                          : QStringLiteral("from ") + address);
    }
    return out;
}

// What a restore held by other workstations says: which they are, and what to do there.
QString heldByText(const QStringList& workstations) {
    return QStringLiteral("Other workstations are using the database: %1.\r\nEnd the program "
                          "Hospital on each of them (logging off is not enough: its login window "
                          "keeps the connection), then restore again.")
        .arg(workstations.join(QStringLiteral("; ")));
}

} // namespace

frm_RestoreDB::frm_RestoreDB(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frm_RestoreDB"));
    setWindowTitle(QStringLiteral("* Restore Database Utility *"));
    Drive = ui::make<QComboBox>(this, "Drive");
    Dir = ui::make<QTreeView>(this, "Dir");
    File = ui::make<QListWidget>(this, "File");
    txt_extension = ui::make<QLineEdit>(this, "txt_extension", QStringLiteral("*.Bak*"));
    cmd_Restore = ui::make<QPushButton>(this, "cmd_Restore", QStringLiteral("&Restore"));
    cmd_Close = ui::make<QPushButton>(this, "cmd_Close", QStringLiteral("&Close"));

    QStringList roots;
    for (const QFileInfo& d : QDir::drives())
        roots << QDir::toNativeSeparators(d.absoluteFilePath());
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady() && !roots.contains(QDir::toNativeSeparators(v.rootPath())))
            roots << QDir::toNativeSeparators(v.rootPath());
    Drive->addItems(roots);

    folders_ = new QFileSystemModel(this);
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    folders_->setRootPath(QString());
    Dir->setModel(folders_);
    for (int column = 1; column < folders_->columnCount(); ++column)
        Dir->hideColumn(column);
    Dir->header()->hide();

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 12, 16, 12);
    grid->addWidget(captionFor(this, QStringLiteral("&Drives :"), Drive), 0, 0);
    grid->addWidget(Drive, 1, 0);
    grid->addWidget(captionFor(this, QStringLiteral("Folders &and Sub Folders  :"), Dir), 2, 0);
    grid->addWidget(Dir, 3, 0);
    grid->addWidget(captionFor(this, QStringLiteral("&Select File :"), File), 0, 1);
    grid->addWidget(File, 1, 1, 3, 1);
    grid->addWidget(captionFor(this, QStringLiteral("&Filter Files:"), txt_extension), 4, 0);
    grid->addWidget(txt_extension, 4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmd_Restore);
    buttons->addWidget(cmd_Close);
    grid->addLayout(buttons, 5, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    setMinimumSize(600, 380);
    frame::setDesktopBackground(this, QStringLiteral("formGraphicsLarge"));

    databaseName_ = DefaultDatabaseName();
    // Replacing the database is an edit of everything in it: only a user with that right may.
    cmd_Restore->setEnabled(
        frame::windowRights(objectName()).contains(QLatin1String("EDIT"), Qt::CaseInsensitive));

    askOwnerPassword = [this](const QString& ownerRole) -> std::optional<QString> {
        bool ok = false;
        const QString password = QInputDialog::getText(
            this, QStringLiteral("Restore Database"),
            QStringLiteral("The restore replaces the database as its owner %1.\nPassword of %1:")
                .arg(ownerRole),
            QLineEdit::Password, QString(), &ok);
        return ok ? std::optional<QString>(password) : std::nullopt;
    };
    connect(Drive, &QComboBox::textActivated, this,
            [this](const QString& root) { openFolder(root); });
    connect(Dir, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { openFolder(folders_->filePath(index)); });
    connect(txt_extension, &QLineEdit::textChanged, this, &frm_RestoreDB::refreshFiles);
    // The current file is shown chosen, also where the keys reached it (the list's first, as the
    // Tab into the list makes it current).
    connect(File, &QListWidget::currentItemChanged, this, [](QListWidgetItem* now) {
        if (now)
            now->setSelected(true);
    });
    connect(cmd_Restore, &QPushButton::clicked, this, &frm_RestoreDB::restore);
    connect(cmd_Close, &QPushButton::clicked, this, [this] { ui::closeChildWindow(this); });

    // The lists start in the folder the backup device writes to, else in the current folder.
    const QString device = BackupDevicePath(gBackUpAlias);
    const QString start = device.isEmpty() ? QDir::currentPath() : QFileInfo(device).absolutePath();
    openFolder(QDir(start).exists() ? start : QDir::currentPath());
    // The tree reads the folders on the way to that folder a moment later, and the folders it
    // reads and sorts above it push it out of view: until the user turns to the tree, each read
    // brings it back.
    followStart_ = true;
    const auto follow = [this] {
        if (followStart_)
            revealFolder();
    };
    connect(folders_, &QFileSystemModel::directoryLoaded, this,
            [this, follow] { QTimer::singleShot(0, this, follow); });
    connect(folders_, &QAbstractItemModel::layoutChanged, this, follow);
    const auto userTurnsToTree = [this] {
        if (!revealing_)
            followStart_ = false;
    };
    connect(Dir, &QTreeView::pressed, this, userTurnsToTree);
    connect(Dir, &QTreeView::expanded, this, userTurnsToTree);
    connect(Dir, &QTreeView::collapsed, this, userTurnsToTree);
    connect(Dir->verticalScrollBar(), &QScrollBar::actionTriggered, this, userTurnsToTree);
    // Centred at its first show; a backup written meanwhile is listed on the return.
    frame::runOnEveryActivation(this, [this] { refreshFiles(); });
}

void frm_RestoreDB::openFolder(const QString& path) {
    const QFileInfo info(path);
    if (!info.isDir() || !info.isReadable()) {
        ui::msgInformation(
            QStringLiteral("The folder %1 cannot be read.").arg(QDir::toNativeSeparators(path)),
            QStringLiteral("Restore Database"));
        return;
    }
    folder_ = info.absoluteFilePath();
    revealFolder();
    const QString root = QDir::toNativeSeparators(QStorageInfo(folder_).rootPath());
    const int driveRow = Drive->findText(root);
    if (driveRow >= 0)
        Drive->setCurrentIndex(driveRow);
    refreshFiles();
}

void frm_RestoreDB::revealFolder() {
    const QModelIndex index = folders_->index(folder_);
    const QScopedValueRollback<bool> revealing(revealing_, true);
    Dir->setCurrentIndex(index);
    Dir->expand(index);
    Dir->scrollTo(index);
}

void frm_RestoreDB::refreshFiles() {
    File->clear();
    if (folder_.isEmpty())
        return;
    const QString pattern = txt_extension->text().trimmed();
    // Name filters match without regard to case, so "*.Bak*" lists the .BAK files too.
    File->addItems(QDir(folder_).entryList(pattern.isEmpty() ? QStringList{} : QStringList{pattern},
                                           QDir::Files | QDir::Hidden,
                                           QDir::Name | QDir::IgnoreCase));
}

void frm_RestoreDB::restore() {
    if (!cmd_Restore->isEnabled())
        return;
    // The file the list shows as its current one is the one chosen, by a click or the keys.
    QListWidgetItem* chosen = File->currentItem();
    if (!chosen) {
        ui::msgInformation(QStringLiteral("Please Select Backup File to Restore."),
                           QStringLiteral("Backup Validation"));
        return;
    }
    const QString path = QDir(folder_).filePath(chosen->text());
    db::Connection* c = db::gConnection;
    if (!c || !c->isOpen()) {
        showRestoreError(QStringLiteral("The database connection is not open."));
        return;
    }
    if (!ui::msgQuestion(
            QStringLiteral("The database %1 will be replaced by the backup %2. Everything entered "
                           "since that backup is lost. Restore now?")
                .arg(databaseName_, QDir::toNativeSeparators(path)),
            QStringLiteral("Restore Database"), nullptr, ui::MessageIcon::Question,
            ui::MessageAnswer::No))
        return;
    try {
        if (const QStringList others = otherWorkstations(*c); !others.isEmpty()) {
            showRestoreError(heldByText(others));
            return;
        }
    } catch (const db::DbError& e) {
        showRestoreError(e.message());
        return;
    }
    // The program's tables are dropped and made again by their owner: a user who logs in with the
    // workstations' role gives the owner's password for this restore.
    db::RoleLogin owner;
    try {
        owner.user = db::restoreOwnerToAsk(*c);
    } catch (const db::DbError& e) {
        showRestoreError(e.message());
        return;
    }
    if (!owner.isEmpty()) {
        const std::optional<QString> password =
            askOwnerPassword ? askOwnerPassword(owner.user) : std::nullopt;
        if (!password)
            return;
        owner.password = *password;
    }
    // A window with an entry in progress decides about it before its database is replaced.
    frm_Main* main = frm_Main::instance();
    if (main && !main->CloseChildWindows(this))
        return;

    const int previousTimeout = c->commandTimeout();
    c->setCommandTimeout(100);
    db::RestoreOptions options;
    options.owner = owner;
    const auto run = [&] {
        // The steps of the restore shown while it runs; gone before any message.
        ui::WorkProgress progress(this, QStringLiteral("Restore Database"));
        return db::restoreDatabase(*c, path, options);
    };
    db::RestoreOutcome outcome = run();
    const bool restored = outcome.done();
    // A backup that gives users other rights, login names or passwords than this database's, or
    // (on PostgreSQL) other settings, restores with this database's. The administrator may take
    // the backup's instead, once he has seen whose and which they are: for a database lost whole.
    // Each line quotes what the backup holds on one line of its own (db::quotedFileText).
    const QString changes =
        outcome.done() && !outcome.keptOverFile.isEmpty()
            ? QStringLiteral("The backup gives these users other rights, login names or passwords, "
                             "or holds other settings, than this database:\n\n%1\n\nThe "
                             "restored database has kept this database's.")
                  .arg(outcome.keptOverFile.join(QLatin1Char('\n')))
            : QString();
    const bool administrator =
        login::LoginManager::instance().UserCode() == login::kAdministratorCode;
    if (!changes.isEmpty() && administrator &&
        ui::msgQuestion(changes + QStringLiteral(" Take the backup's instead? Only where this "
                                                 "database was lost whole and the backup is the "
                                                 "hospital's own: it is then restored once more."),
                        QStringLiteral("Restore Database"), nullptr, ui::MessageIcon::Question,
                        ui::MessageAnswer::No)) {
        options.takeFilesUsers = true;
        // Should it fail, the first restore stands, with this database's users.
        outcome = run();
    }
    c->setCommandTimeout(previousTimeout);
    // No window keeps what it read from the database that is gone.
    if (restored) {
        if (main)
            main->CloseChildWindows(this);
        LoadApplicationSettings();
    }
    if (!outcome.done()) {
        // What the file holds that a backup of this database does not, named.
        if (outcome.refused())
            ui::msgInformation(
                QStringLiteral("The chosen file is not a backup of this database.\r\n\r\n") +
                    outcome.words,
                QStringLiteral("Backup Validation"));
        else
            showRestoreError(outcome.words.isEmpty() ? QStringLiteral("Unknown error.")
                                                     : outcome.words);
        return;
    }
    ui::msgInformation(QStringLiteral("Restore Operation was Successful"),
                       QStringLiteral("Restore Database"));
    // What the checks of the restored database mended (totals rebuilt from their rows).
    if (!outcome.repairs.isEmpty())
        ui::msgInformation(outcome.repairs.join(QStringLiteral("\n\n")),
                           QStringLiteral("Restore Database"));
    if (!changes.isEmpty() && !administrator)
        ui::msgInformation(changes + QStringLiteral(" Only the administrator can take the "
                                                    "backup's instead."),
                           QStringLiteral("Restore Database"));
    ui::closeChildWindow(this);
}

// ---- table relationship script ------------------------------------------------------------

QStringList TableRelationshipStatements() {
    QStringList statements;
    const auto literal = [](const QVariant& v) {
        return v.isNull() ? QString()
                          : v.toString().replace(QLatin1Char('\''), QLatin1String("''"));
    };
    if (!db::gConnection)
        throw db::DbError(QStringLiteral("The database connection is not open."), QString());
    db::RecordSet rows = db::gConnection->query(
        QStringLiteral("SELECT TableName, PrimaryKey, ForeignTableName, ForeignKey, ErrorMessage "
                       "FROM TableRelationships"));
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        QStringList values;
        for (int i = 0; i < rows.fieldCount(); ++i)
            values << literal(rows.value(i));
        statements
            << QStringLiteral(
                   "INSERT INTO TableRelationships "
                   "(TableName,PrimaryKey,ForeignTableName,ForeignKey,ErrorMessage) VALUES ('") +
                   values.join(QLatin1String("','")) + QLatin1String("')");
    }
    return statements;
}

frmTableRelationShipScript::frmTableRelationShipScript(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmTableRelationShipScript"));
    setWindowTitle(QString(46, QLatin1Char(' ')) +
                   QStringLiteral("Zerv Table RelationShips Script Creation Tool"));
    lbl_Caption = frame::makeCaptionLabel(this, QStringLiteral("Table RelationShips Script"));
    cmd_Generate = ui::make<QPushButton>(this, "cmd_Generate",
                                         QStringLiteral("&Generate Table Relation Ship Script"));
    // The script shown: its whole text selected when the box gets the focus, ready to copy.
    txt_Remarks = ui::make<ui::MemoBox>(this, "txt_Remarks");
    txt_Remarks->setLineWrapMode(QPlainTextEdit::NoWrap);
    stb_Message = ui::make<QStatusBar>(this, "stb_Message");
    stb_Message->setSizeGripEnabled(false);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 12, 16, 0);
    grid->addWidget(lbl_Caption, 0, 0, 1, 2, Qt::AlignHCenter);
    grid->addWidget(cmd_Generate, 1, 0, 1, 2);
    grid->addWidget(captionFor(this, QStringLiteral("R&emarks :"), txt_Remarks), 2, 0,
                    Qt::AlignTop);
    grid->addWidget(txt_Remarks, 2, 1);
    grid->addWidget(stb_Message, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);
    setMinimumSize(640, 360);

    askScriptPath = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Save the script"), proposed,
                                            QStringLiteral("Text files (*.txt);;All files (*)"),
                                            nullptr, QFileDialog::DontUseNativeDialog);
    };
    connect(cmd_Generate, &QPushButton::clicked, this, &frmTableRelationShipScript::generate);
    frame::runOnEveryActivation(this, [this] {
        stb_Message->showMessage(QStringLiteral("Zerv Table Relationship Script Creator Tool ..."));
        if (cmd_Generate->isEnabled())
            cmd_Generate->setFocus();
    });
}

void frmTableRelationShipScript::generate() {
    QStringList statements;
    try {
        statements = TableRelationshipStatements();
    } catch (const db::DbError& e) {
        ui::msgCritical(e.message());
        return;
    }
    if (statements.isEmpty()) {
        ui::msgInformation(
            QStringLiteral("No table relationships found; no script file was written."));
        return;
    }
    const QString proposed =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath(QStringLiteral("Zerv_TBR_Script.txt"));
    const QString path = askScriptPath ? askScriptPath(proposed) : proposed;
    if (path.isEmpty())
        return;
    QSaveFile file(path);
    const QByteArray text =
        (statements.join(QLatin1String("\r\n")) + QLatin1String("\r\n")).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        ui::msgCritical(QStringLiteral("The script file could not be written: ") +
                        file.errorString());
        return;
    }
    txt_Remarks->setPlainText(QStringLiteral("\n") + statements.join(QLatin1Char('\n')));
    ui::msgInformation(
        QStringLiteral(
            "Your Script File is in (%1)...\r\n Thanks For Using Our Valueable Product...")
            .arg(QDir::toNativeSeparators(path)));
}
