/*
 * Runs a six-page setup wizard that gathers folders, a database engine, names and passwords, and
 * hands them to PrepareServer(). The constructor builds the pages first and wires them afterwards,
 * because the navigation connects buttons that the build methods create. The page buttons and the
 * tab list at the side both go through showPage(), which steps the wizard one page at a time,
 * while the tab list follows the wizard's own page signal. finish() takes one snapshot of the
 * boxes through choice(), has it checked, and either leads the user back to a box or runs the
 * preparation. Only a successful run reaches accept(); a refused entry, a cancelled run or a
 * failure leaves the window open.
 */
#include "server_config/frm_ServerConfig.h"

#include "platform/login/Password.h"

#include "server_config/FolderList.h"

#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QWizardPage>

namespace server_config {

namespace {

// Hands back the same pointer with its concrete type, so a widget can be created, named and stored
// in its typed member in one expression.
template <typename T> T* named(T* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Boxes that select their whole text when they get the focus.
class SelectAllOnFocus : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            // The selection waits for the next turn of the event loop, because a mouse click that
            // brings the focus also places the cursor and would undo a selection made at once.
            // With the edit as context the call is dropped if the edit is destroyed first.
            if (auto* edit = qobject_cast<QLineEdit*>(watched))
                QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
        }
        // The event is passed on, not swallowed, so the edit still handles its focus as usual.
        return QObject::eventFilter(watched, event);
    }
};

// The band across the top of the window.
QPixmap bandPicture(int width) {
    // The height of 64 goes with the cross below: its upright runs from y 14 to 50 and its bar
    // from 26 to 38, so both are centred on y 32.
    QPixmap band(width, 64);
    QPainter p(&band);
    QLinearGradient g(0, 0, band.width(), 0);
    g.setColorAt(0, QColor(214, 232, 244));
    g.setColorAt(0.45, QColor(150, 196, 224));
    g.setColorAt(1, QColor(18, 78, 120));
    p.fillRect(band.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // A plain cross as the hospital's sign.
    p.drawRect(band.width() - 58, 14, 12, 36);
    // The bar and the upright share their centre: at a width of 720 the upright starts at 662 and
    // is 12 wide, the bar starts at 650 and is 36 wide, and both centre on x 668. Change the
    // offsets together.
    p.drawRect(band.width() - 70, 26, 36, 12);
    return band;
}

QLabel* textLabel(const QString& text) {
    auto* label = new QLabel(text);
    // Without wrapping, a long sentence would widen the page, and with it the size hint the window
    // is fixed to.
    label->setWordWrap(true);
    return label;
}

// The order must match the Page enum, as the captions are looked up by page id and a row of SSTab
// is taken as a page id: row 2, "DataBase Path", is PageDBPath.
const QStringList& tabCaptions() {
    static const QStringList captions{
        QStringLiteral("First Time"),      QStringLiteral("Select Option"),
        QStringLiteral("DataBase Path"),   QStringLiteral("DB Backup Path"),
        QStringLiteral("Server / Client"), QStringLiteral("Final")};
    return captions;
}

} // namespace

// Builds everything in a fixed order: the tab list, the pages, the navigation, the signals between
// tabs and pages, and last the size and the picture, which depend on what was built before.
frm_ServerConfig::frm_ServerConfig(QWidget* parent)
    : QWizard(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frm_ServerConfig"));
    setWindowTitle(QStringLiteral(" First Time Configration For Medivane Application"));
    setWizardStyle(QWizard::ModernStyle);
    // Every page carries its own buttons; the wizard's row of buttons is not used.
    setButtonLayout({QWizard::Stretch});
    setOption(QWizard::NoCancelButton);
    // With independent pages the wizard does not clean up a page on the way back or initialise it
    // again on the way forward, so walking to and fro leaves the entries alone.
    setOption(QWizard::IndependentPages);

    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(235, 235, 235));
    setPalette(pal);
    setAutoFillBackground(true);

    SSTab = named(new QListWidget, "SSTab");
    SSTab->addItems(tabCaptions());
    SSTab->setFixedWidth(130);
    SSTab->setFrameShape(QFrame::NoFrame);
    QPalette tabs = pal;
    tabs.setColor(QPalette::Base, QColor(235, 235, 235));
    SSTab->setPalette(tabs);
    SSTab->setSpacing(3);
    // A click on a tab still changes the row, but the list never takes the keyboard focus from the
    // page's boxes and buttons.
    SSTab->setFocusPolicy(Qt::NoFocus);
    setSideWidget(SSTab);

    buildFirstTime();
    buildSelectOption();
    // The members are passed by reference and are null until the call returns, so the default
    // folder can only be set after it. That text goes to the box alone; the folder list keeps its
    // own path.
    buildPathPage(QStringLiteral("Database File Path"),
                  QStringLiteral("Choose Database Path For Medivane Application"),
                  QStringLiteral("DB"), txt_DBPath, Dir_DBPath, Drv_DBPath, Chk_DontRun3rd,
                  cmd_Next3rd, Cmd_Back3rd);
    txt_DBPath->setText(defaultDatabaseFolder());
    buildPathPage(QStringLiteral("Database Backup File Path"),
                  QStringLiteral("Choose Backup Path For Medivane Application"),
                  QStringLiteral("Bk"), txt_BkPath, Dir_BkPath, Drv_BkPath, Chk_DontRun4th,
                  cmd_Next4th, Cmd_Back4th);
    txt_BkPath->setText(defaultBackupFolder());
    buildServer();
    buildFinal();
    // Must come after all the build methods: the connections copy the button pointers as they are
    // at this moment.
    wireNavigation();

    // One filter serves all these boxes, since the watched object tells which of them got the
    // focus. The window owns it, so it lives as long as they do.
    auto* selectAll = new SelectAllOnFocus(this);
    for (QLineEdit* edit : {txt_Server, txt_DBName, txt_DBPassword, txt_DBPath, txt_BkPath})
        edit->installEventFilter(selectAll);

    connect(this, &QWizard::currentIdChanged, this, [this](int id) {
        // The row only follows the page here. Blocking the list's signals keeps this from coming
        // back through currentRowChanged as if the user had clicked a tab.
        const QSignalBlocker block(SSTab);
        SSTab->setCurrentRow(id);
    });
    connect(SSTab, &QListWidget::currentRowChanged, this, [this](int row) {
        // A list with no current row reports -1, which is no page.
        if (row >= 0)
            showPage(row);
    });
    // Taken once all pages exist, so the size hint counts them. Each side is at least the given
    // minimum: a hint of 650 by 540 becomes 720 by 540. The picture needs the final width and
    // therefore comes after.
    setFixedSize(sizeHint().expandedTo(QSize(720, 500)));
    setPixmap(QWizard::BannerPixmap, bandPicture(width()));
}

QWizardPage* frm_ServerConfig::makePage(const QString& caption) {
    auto* page = new QWizardPage;
    page->setTitle(caption);
    // A subtitle brings up the wizard's header, which carries the picture band.
    page->setSubTitle(QStringLiteral(" "));
    // The build methods cast this layout back to QVBoxLayout without a check, so a different
    // layout type here would break them.
    page->setLayout(new QVBoxLayout);
    return page;
}

namespace {

// A group of options, top to bottom; one of them is chosen at a time.
QGroupBox* choiceGroup(const QString& title, std::initializer_list<QRadioButton*> options) {
    // Radio buttons exclude one another among those with the same parent. Adding them to the
    // group's layout makes the group their parent, so several groups on one page keep separate
    // choices.
    auto* group = new QGroupBox(title);
    auto* layout = new QVBoxLayout(group);
    for (QRadioButton* o : options)
        layout->addWidget(o);
    return group;
}

QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    // The stretch comes first and takes the spare width, which pushes the buttons to the right
    // edge.
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    return row;
}

} // namespace

void frm_ServerConfig::buildFirstTime() {
    QWizardPage* page = makePage(tabCaptions().at(PageFirstTime));
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    layout->addWidget(textLabel(QStringLiteral(
        "This wizard will guide you how to configure Medivane Database And Backup Path File "
        "System")));
    layout->addStretch();
    cmd_Next1st = named(new QPushButton(QStringLiteral("&Next >>")), "cmd_Next1st");
    layout->addLayout(buttonRow({cmd_Next1st}));
    setPage(PageFirstTime, page);
}

void frm_ServerConfig::buildSelectOption() {
    QWizardPage* page = makePage(tabCaptions().at(PageSelectOption));
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    layout->addWidget(textLabel(QStringLiteral(
        "This wizard will guide you to creating a new configuration with the database server. "
        "Please Answer the following questions and click NEXT to continue.")));
    Option1 =
        named(new QRadioButton(QStringLiteral("Configure Automatically Database")), "Option1");
    Option3 = named(new QRadioButton(QStringLiteral("Configure Manually Database")), "Option3");
    Option2 =
        named(new QRadioButton(QStringLiteral("Configure With Existing Database")), "Option2");
    Option4 =
        named(new QRadioButton(QStringLiteral("Configure A New Client / Workstation")), "Option4");
    layout->addWidget(choiceGroup(QString(), {Option1, Option3, Option2, Option4}));
    Option1->setChecked(true);
    layout->addStretch();
    Cmd_Back2nd = named(new QPushButton(QStringLiteral("<< &Back")), "Cmd_Back2nd");
    cmd_Next2nd = named(new QPushButton(QStringLiteral("&Next >>")), "cmd_Next2nd");
    layout->addLayout(buttonRow({Cmd_Back2nd, cmd_Next2nd}));
    setPage(PageSelectOption, page);
}

// Builds one of the two folder pages and fills the caller's pointers with its widgets. The prefix
// settles the page id and the object names: "DB" gives PageDBPath, txt_DBPath, Dir_DBPath,
// Drv_DBPath and Chk_DontRun3rd, while any other prefix is taken for the backup page and "4th".
void frm_ServerConfig::buildPathPage(const QString& label, const QString& hint,
                                     const QString& prefix, QLineEdit*& box, FolderList*& folders,
                                     QComboBox*& drives, QCheckBox*& dontRun, QPushButton*& next,
                                     QPushButton*& back) {
    const int id = prefix == QLatin1String("DB") ? PageDBPath : PageBkPath;
    const QString what = prefix + QStringLiteral("Path");
    const QString nth = id == PageDBPath ? QStringLiteral("3rd") : QStringLiteral("4th");
    QWizardPage* page = makePage(tabCaptions().at(id));
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    layout->addWidget(new QLabel(label));
    box = new QLineEdit;
    // The user cannot type here; the text changes through the folder list or by setText() in the
    // code.
    box->setReadOnly(true);
    layout->addWidget(box);
    folders = new FolderList;
    folders->setMinimumHeight(150);
    layout->addWidget(folders);
    drives = new QComboBox;
    fillDriveList(drives, folders->path());
    layout->addWidget(drives);
    dontRun = new QCheckBox(QStringLiteral("Don't Run This"));
    layout->addWidget(dontRun);
    layout->addWidget(textLabel(hint));
    back = new QPushButton(QStringLiteral("<< &Back"));
    next = new QPushButton(QStringLiteral("&Next >>"));
    layout->addLayout(buttonRow({back, next}));
    box->setObjectName(QStringLiteral("txt_") + what);
    folders->setObjectName(QStringLiteral("Dir_") + what);
    drives->setObjectName(QStringLiteral("Drv_") + what);
    dontRun->setObjectName(QStringLiteral("Chk_DontRun") + nth);
    next->setObjectName(QStringLiteral("cmd_Next") + nth);
    back->setObjectName(QStringLiteral("Cmd_Back") + nth);
    // Called once the three widgets exist; the connections keep copies of the pointers, so they do
    // not depend on the reference parameters after this method returns.
    wirePathPage(box, folders, drives);
    setPage(id, page);
}

// Ties the three widgets together with the folder list in the middle: a new path there writes the
// box and picks the matching drive, and a drive chosen by the user sets a new path there.
void frm_ServerConfig::wirePathPage(QLineEdit* box, FolderList* folders, QComboBox* drives) {
    connect(folders, &FolderList::pathChanged, this, [box, drives](const QString& path) {
        box->setText(withTrailingSlash(path));
        const QSignalBlocker block(drives);
        chooseDriveOf(drives, path);
    });
    // Only a drive the user chooses moves the folder list.
    connect(drives, &QComboBox::activated, this, [this, folders, drives](int index) {
        const QString root = drives->itemText(index);
        // The combo box already shows the new drive when this runs. If it cannot be read, the
        // folder list stays untouched and the combo box is put back to the drive of the folder
        // still shown.
        if (!QDir(root).isReadable()) {
            ui::msgInformation(QStringLiteral("The drive %1 cannot be read.").arg(root),
                               QStringLiteral("Drive"), this);
            chooseDriveOf(drives, folders->path());
            return;
        }
        // The box is not written here; its text follows only when the folder list reports a
        // changed path.
        folders->setPath(root);
    });
}

// Builds the page with the machine, login and engine choices above the form. The starting values
// come from defaultChoice(); the password boxes start blank.
void frm_ServerConfig::buildServer() {
    QWizardPage* page = makePage(tabCaptions().at(PageServer));
    auto* layout = static_cast<QVBoxLayout*>(page->layout());

    auto* groups = new QHBoxLayout;
    OptClientWS = named(new QRadioButton(QStringLiteral("Client/Workstation")), "OptClientWS");
    OptServer = named(new QRadioButton(QStringLiteral("Server")), "OptServer");
    groups->addWidget(
        choiceGroup(QStringLiteral("What kind of machine is this?"), {OptClientWS, OptServer}));
    OptServer->setChecked(true);
    OptDefault = named(new QRadioButton(QStringLiteral("Default User")), "OptDefault");
    OptSa = named(new QRadioButton(QStringLiteral("Built-in (sa)")), "OptSa");
    groups->addWidget(
        choiceGroup(QStringLiteral("Initial Authentication Mode"), {OptDefault, OptSa}));
    OptDefault->setChecked(true);
    OptSQLite = named(new QRadioButton(QStringLiteral("Embedded (SQLite)")), "OptSQLite");
    OptPostgreSQL = named(new QRadioButton(QStringLiteral("PostgreSQL Server")), "OptPostgreSQL");
    groups->addWidget(choiceGroup(QStringLiteral("Database Engine"), {OptSQLite, OptPostgreSQL}));
    OptSQLite->setChecked(true);
    layout->addLayout(groups);

    const ServerChoice defaults = defaultChoice();
    auto* form = new QFormLayout;
    txt_Server = named(new QLineEdit(defaults.ServerName), "txt_Server");
    spn_Port = named(new QSpinBox, "spn_Port");
    // The range has to be set before the value: a new spin box ends at 99, so a port such as 5432
    // would be cut to 99. Port 0 is left out as it names no port to connect to.
    spn_Port->setRange(1, 65535);
    spn_Port->setValue(defaults.Port);
    txt_Role = named(new QLineEdit(defaults.Role), "txt_Role");
    txt_Alias = named(new QLineEdit(defaults.ServerAlias), "txt_Alias");
    txt_DBName = named(new QLineEdit(defaults.DBName), "txt_DBName");
    txt_DBPassword = named(new QLineEdit, "txt_DBPassword");
    txt_DBPassword->setEchoMode(QLineEdit::Password);
    txt_OwnerPassword = named(new QLineEdit, "txt_OwnerPassword");
    txt_OwnerPassword->setEchoMode(QLineEdit::Password);
    txt_RolePassword = named(new QLineEdit, "txt_RolePassword");
    txt_RolePassword->setEchoMode(QLineEdit::Password);
    chk_UseExistingRoles =
        named(new QCheckBox(QStringLiteral("Use Existing Roles")), "chk_UseExistingRoles");
    cbo_SslMode = named(new QComboBox, "cbo_SslMode");
    // libpq's own default (prefer) names no mode in the entry.
    cbo_SslMode->addItem(QStringLiteral("(default: prefer)"), QString());
    // The mode is stored as item data as well as text, because choice() reads the data and not
    // what is shown.
    for (const QString& mode : db::sslModes())
        cbo_SslMode->addItem(mode, mode);
    txt_SslRootCert = named(new QLineEdit, "txt_SslRootCert");
    form->addRow(QStringLiteral("Server Name"), txt_Server);
    form->addRow(QStringLiteral("Port"), spn_Port);
    // A server other workstations reach over the network: verify-full with its root certificate.
    form->addRow(QStringLiteral("Encryption (sslmode)"), cbo_SslMode);
    form->addRow(QStringLiteral("Root Certificate"), txt_SslRootCert);
    form->addRow(QStringLiteral("Server Alias"), txt_Alias);
    form->addRow(QStringLiteral("DB Name"), txt_DBName);
    form->addRow(QStringLiteral("DB Password"), txt_DBPassword);
    // The roles the wizard makes for the program: the workstations' login and the schema's owner.
    form->addRow(QStringLiteral("Workstations' Role"), txt_Role);
    form->addRow(QStringLiteral("Role Password"), txt_RolePassword);
    form->addRow(QStringLiteral("Owner Password"), txt_OwnerPassword);
    form->addRow(QString(), chk_UseExistingRoles);
    layout->addLayout(form);
    layout->addStretch();

    Cmd_Back5th = named(new QPushButton(QStringLiteral("<< &Back")), "Cmd_Back5th");
    cmd_Next5th = named(new QPushButton(QStringLiteral("&Next >>")), "cmd_Next5th");
    layout->addLayout(buttonRow({Cmd_Back5th, cmd_Next5th}));

    // The signal comes for both directions, but only choosing "Default User" wipes the typed
    // password. Going back to "Built-in (sa)" therefore starts with an empty box.
    connect(OptDefault, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            txt_DBPassword->clear();
        updateEngineBoxes();
    });
    // One connection is enough for both engines, since this button also toggles when SQLite is
    // chosen in its place.
    connect(OptPostgreSQL, &QRadioButton::toggled, this, [this] { updateEngineBoxes(); });
    // The first choices were checked before the connections were made, so no signal has set the
    // boxes yet.
    updateEngineBoxes();
    setPage(PageServer, page);
}

// Enables the boxes that apply to a PostgreSQL server only. A disabled box keeps its text, so
// switching to SQLite and back loses nothing, and code that sets the focus has to test isEnabled()
// first.
void frm_ServerConfig::updateEngineBoxes() {
    const bool postgres = OptPostgreSQL->isChecked();
    spn_Port->setEnabled(postgres);
    for (QWidget* box :
         std::initializer_list<QWidget*>{txt_Role, txt_RolePassword, txt_OwnerPassword,
                                         chk_UseExistingRoles, cbo_SslMode, txt_SslRootCert})
        box->setEnabled(postgres);
}

void frm_ServerConfig::buildFinal() {
    QWizardPage* page = makePage(tabCaptions().at(PageFinal));
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    Chk_DontRun6th = named(new QCheckBox(QStringLiteral("Don't Run This")), "Chk_DontRun6th");
    Chk_JustEntry = named(new QCheckBox(QStringLiteral("Just Connection Entry")), "Chk_JustEntry");
    layout->addWidget(Chk_DontRun6th);
    layout->addWidget(Chk_JustEntry);
    txt_AdminPassword = named(new QLineEdit, "txt_AdminPassword");
    txt_ConfirmAdminPassword = named(new QLineEdit, "txt_ConfirmAdminPassword");
    auto* admin = new QFormLayout;
    for (QLineEdit* box : {txt_AdminPassword, txt_ConfirmAdminPassword}) {
        box->setEchoMode(QLineEdit::Password);
        // Both boxes have the same limit, so a password pasted too long is cut alike in both and
        // still compares equal.
        box->setMaxLength(login::kPasswordLength);
    }
    admin->addRow(QStringLiteral("Administrator's First Password"), txt_AdminPassword);
    admin->addRow(QStringLiteral("Confirm First Password"), txt_ConfirmAdminPassword);
    layout->addLayout(admin);
    layout->addWidget(textLabel(QStringLiteral(
        "Click Finish to Complte the Process of  Kestrova Database And Backup Configuration...")));
    layout->addStretch();
    Cmd_Back6th = named(new QPushButton(QStringLiteral("<< &Back")), "Cmd_Back6th");
    cmd_Finish = named(new QPushButton(QStringLiteral("<< &Finish >>")), "cmd_Finish");
    cmd_Cancel = named(new QPushButton(QStringLiteral("&Cancel")), "cmd_Cancel");
    layout->addLayout(buttonRow({Cmd_Back6th, cmd_Finish, cmd_Cancel}));
    setPage(PageFinal, page);
}

// Connects each page's buttons to the page they lead to. Every move names the button that gets the
// focus next, the target page's Next or Finish, so the wizard can be walked forward from the
// keyboard.
void frm_ServerConfig::wireNavigation() {
    const auto go = [this](QPushButton* button, int page, QPushButton* focus) {
        // The inner lambda copies page and focus, as it runs long after go and its arguments are
        // gone. The page is shown before the focus is set, so that the button is already visible.
        connect(button, &QPushButton::clicked, this, [this, page, focus] {
            showPage(page);
            if (focus->isEnabled())
                focus->setFocus();
        });
    };
    go(cmd_Next1st, PageSelectOption, cmd_Next2nd);
    go(cmd_Next2nd, PageDBPath, cmd_Next3rd);
    go(cmd_Next3rd, PageBkPath, cmd_Next4th);
    go(cmd_Next4th, PageServer, cmd_Next5th);
    go(cmd_Next5th, PageFinal, cmd_Finish);
    go(Cmd_Back2nd, PageFirstTime, cmd_Next1st);
    go(Cmd_Back3rd, PageSelectOption, cmd_Next2nd);
    go(Cmd_Back4th, PageDBPath, cmd_Next3rd);
    go(Cmd_Back5th, PageBkPath, cmd_Next4th);
    go(Cmd_Back6th, PageServer, cmd_Next5th);
    connect(cmd_Cancel, &QPushButton::clicked, this, &QWizard::reject);
    // Finish does not close the window by itself; finish() decides whether accept() is called.
    connect(cmd_Finish, &QPushButton::clicked, this, &frm_ServerConfig::finish);
}

// Going from page 2 to page 4 calls next() twice, by way of page 3, and the tab list follows each
// step. A number outside the Page enum is ignored.
void frm_ServerConfig::showPage(int page) {
    if (page < PageFirstTime || page > PageFinal)
        return;
    // The pages are walked in order, so the wizard's own history always matches the page shown.
    while (currentId() >= 0 && currentId() < page)
        next();
    while (currentId() > page)
        back();
}

// The first show centres the window and opens it on the server page; later shows leave position
// and page as the user left them. The base class goes first, and by now the wizard has started,
// which showPage() needs.
void frm_ServerConfig::showEvent(QShowEvent* event) {
    QWizard::showEvent(event);
    if (!activated_) {
        activated_ = true;
        if (QScreen* s = screen())
            move(s->availableGeometry().center() - rect().center());
        showPage(PageServer);
        focusServerName();
    }
}

void frm_ServerConfig::changeEvent(QEvent* event) {
    QWizard::changeEvent(event);
    // The event comes both when the window gains and when it loses activation; isActiveWindow()
    // keeps only the gain. Returning to the window on the server page thus puts the cursor in the
    // server name.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        focusServerName();
}

void frm_ServerConfig::focusServerName() {
    if (currentId() == PageServer && txt_Server->isEnabled())
        txt_Server->setFocus();
}

// Reads the boxes as they stand and checks nothing; finish() passes the result to the checks.
// Role, port and role passwords are copied even for SQLite, when their boxes are disabled; only
// the two encryption values are held back.
ServerChoice frm_ServerConfig::choice() const {
    ServerChoice c;
    c.Engine = OptPostgreSQL->isChecked() ? db::Engine::PostgreSQL : db::Engine::SQLite;
    c.ServerName = txt_Server->text();
    c.Port = spn_Port->value();
    if (c.Engine == db::Engine::PostgreSQL) {
        c.SslMode = cbo_SslMode->currentData().toString();
        c.SslRootCert = txt_SslRootCert->text().trimmed();
    }
    c.ServerAlias = txt_Alias->text();
    c.DBName = txt_DBName->text();
    c.DBPath = txt_DBPath->text();
    c.BkPath = txt_BkPath->text();
    // "Built-in (sa)": the server's own administrator, postgres, with the password typed.
    c.BuiltInLogin = OptSa->isChecked();
    c.AdminRole = QStringLiteral("postgres");
    // With "Default User" the login names no user and no password.
    c.Password = c.BuiltInLogin ? txt_DBPassword->text() : QString();
    c.Role = txt_Role->text();
    c.OwnerPassword = txt_OwnerPassword->text();
    c.RolePassword = txt_RolePassword->text();
    c.UseExistingRoles = chk_UseExistingRoles->isChecked();
    c.DontRunDatabase = Chk_DontRun3rd->isChecked();
    c.DontRunBackup = Chk_DontRun4th->isChecked();
    c.DontRunEntry = Chk_DontRun6th->isChecked();
    c.JustEntry = Chk_JustEntry->isChecked();
    c.AdminPassword = txt_AdminPassword->text();
    c.DeliveredDir = deliveredDir_;
    return c;
}

// There is no default case, and refuseEntry() uses the result without testing it for null, so a
// new Entry value needs a case here.
QWidget* frm_ServerConfig::entryWidget(Entry entry) const {
    switch (entry) {
    case Entry::DBPath:
        return txt_DBPath;
    case Entry::BkPath:
        return txt_BkPath;
    case Entry::Server:
        return txt_Server;
    case Entry::Alias:
        return txt_Alias;
    case Entry::DBName:
        return txt_DBName;
    case Entry::Role:
        return txt_Role;
    case Entry::DBPassword:
        return txt_DBPassword;
    case Entry::RolePassword:
        return txt_RolePassword;
    case Entry::OwnerPassword:
        return txt_OwnerPassword;
    case Entry::AdminPassword:
        return txt_AdminPassword;
    case Entry::SslMode:
        return cbo_SslMode;
    case Entry::SslRootCert:
        return txt_SslRootCert;
    }
    return nullptr;
}

void frm_ServerConfig::refuseEntry(const EntryProblem& problem) {
    ui::msgInformation(problem.message, problem.title, this);
    // Entries not named here fall to the server page, where their boxes are: Entry::Role, for
    // instance, shows PageServer and puts the focus in txt_Role. An entry whose box sits on
    // another page needs its own line.
    const int page = problem.entry == Entry::DBPath          ? PageDBPath
                     : problem.entry == Entry::BkPath        ? PageBkPath
                     : problem.entry == Entry::AdminPassword ? PageFinal
                                                             : PageServer;
    showPage(page);
    QWidget* box = entryWidget(problem.entry);
    if (box->isEnabled())
        box->setFocus();
}

// Goes from the cheap checks to the work: entries, administrator's password, its confirmation, the
// question about existing entries, then the preparation. Each refusal returns before anything is
// prepared.
void frm_ServerConfig::finish() {
    // Taken once, so the checks, the questions and the preparation all see the same values.
    const ServerChoice c = choice();
    if (const auto problem = checkEntries(c)) {
        refuseEntry(*problem);
        return;
    }
    const QString adminTitle = QStringLiteral("Administrator's First Password");
    // The text is both the answer and the message: an empty one means that nothing is missing.
    if (const QString missing = adminPasswordMissing(c); !missing.isEmpty()) {
        refuseEntry({Entry::AdminPassword, missing, adminTitle});
        return;
    }
    if (txt_AdminPassword->text() != txt_ConfirmAdminPassword->text()) {
        // Only the confirmation is cleared. The first box keeps its text and gets the focus, so
        // the user can correct it or just retype the second.
        txt_ConfirmAdminPassword->clear();
        refuseEntry({Entry::AdminPassword,
                     QStringLiteral("The administrator's first password and its confirmation "
                                    "differ: type it twice alike."),
                     adminTitle});
        return;
    }
    // Asked only if neither box on the last page is ticked and there are entries to replace. A No
    // returns with the window open and the preparation not begun.
    if (!c.DontRunEntry && !c.JustEntry) {
        const int entries = existingConnectionEntries();
        if (entries > 0 && !ui::msgQuestion(replaceEntriesQuestion(entries),
                                            QStringLiteral("Connection Entry"), this))
            return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors form a stack. The callback takes the wait cursor off while its question is
    // open and puts it back before returning, so exactly one is left for the restore after the
    // call.
    const PreparationResult result = PrepareServer(c, [this](const QString& text) {
        QApplication::restoreOverrideCursor();
        const bool goOn = ui::msgQuestion(text + QStringLiteral("\n\nGo on with this role?"),
                                          QStringLiteral("Database Role"), this,
                                          ui::MessageIcon::Question, ui::MessageAnswer::No);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return goOn;
    });
    QApplication::restoreOverrideCursor();
    // Tested before the notices and the result: a cancelled run shows neither, but goes back to
    // the role on the server page.
    if (result.cancelled) {
        showPage(PageServer);
        if (txt_Role->isEnabled())
            txt_Role->setFocus();
        return;
    }
    // Shown whether the run succeeded or failed, and ahead of the final message.
    for (const Notice& n : result.notices)
        ui::msgInformation(n.text, n.title, this);
    if (!result.ok) {
        // The window stays open: the user may tick the steps already done and try again.
        ui::msgCritical(failureText(result), QString(), this);
        return;
    }
    ui::msgInformation(congratulationsText(), congratulationsTitle(), this);
    accept();
}

} // namespace server_config
