/*
 * Shows and saves the one company profile, three texts and two pictures, held in the first row of
 * CompanyInfo. The first show reads that row, and hasRow_ then decides the rest: with a row the
 * fields stay locked until Edit, without one they are open for a first entry. A picture picked by
 * browsing is only previewed, its path waiting in the Picture's file member until Save reads the
 * bytes. A successful save clears those paths, locks the fields and reads the row again.
 */
#include "setup/frmCompanyInfo.h"

#include "frame/FormCycle.h"
#include "frame/WindowDress.h"
#include "frame/WindowKeys.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using formcycle::conn;
using formcycle::makeButton;

// The preview sizes on screen. showPicture scales into them, while the stored bytes keep the
// picture's own size.
const QSize kLogoSize(200, 130);
const QSize kHeaderSize(380, 130);

QLineEdit* makeBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QLabel* makePictureBox(QWidget* parent, const char* name, const QSize& size) {
    auto* box = new QLabel(parent);
    box->setObjectName(QLatin1String(name));
    box->setFixedSize(size);
    box->setAlignment(Qt::AlignCenter);
    box->setFrameShape(QFrame::StyledPanel);
    box->setFrameShadow(QFrame::Sunken);
    // A label does not fill its background by default; without this the white set below would not
    // show around a picture that leaves part of the box free.
    box->setAutoFillBackground(true);
    QPalette p = box->palette();
    p.setColor(QPalette::Window, Qt::white);
    box->setPalette(p);
    return box;
}
// The whole content of a picture file, unchanged; throws when it cannot be read.
QByteArray readPictureFile(const QString& path) {
    // The bytes are not decoded or compressed again here, so the database gets exactly what the
    // file holds.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("The picture file %1 cannot be read: %2")
                                     .arg(QDir::toNativeSeparators(path), f.errorString())
                                     .toStdString());
    return f.readAll();
}

} // namespace

frmCompanyInfo::frmCompanyInfo(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmCompanyInfo"));
    // Closing destroys the window with its dialogs and whatever was not saved; the next opening
    // builds a new one and reads the row afresh.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Company Profiles / Company Information "));

    lbl_Caption = frame::makeCaptionLabel(this, QStringLiteral("COMPANY PROFILES "));

    auto* fields = ui::make<QFrame>(this, "fra_Company");
    fields->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(fields);
    txt_CompanyName = makeBox(fields, "txt_CompanyName");
    txt_ReportFooter = makeBox(fields, "txt_ReportFooter");
    txt_ContactPerson = makeBox(fields, "txt_ContactPerson");
    auto* nameLabel = new QLabel(QStringLiteral("Company Name :"), fields);
    auto* footerLabel = new QLabel(QStringLiteral("Report Footer :"), fields);
    auto* note = ui::make<QLabel>(fields, "lbl_Note", QStringLiteral("Note In Print Slip"));
    QFont small = note->font();
    small.setItalic(true);
    note->setFont(small);
    auto* contactLabel = new QLabel(QStringLiteral("Cont&act Person :"), fields);
    // The "&" in the label works only through a buddy: Alt+A puts the cursor in the contact box.
    contactLabel->setBuddy(txt_ContactPerson);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(txt_CompanyName, 0, 1);
    grid->addWidget(footerLabel, 1, 0);
    grid->addWidget(txt_ReportFooter, 1, 1);
    grid->addWidget(note, 2, 1);
    grid->addWidget(contactLabel, 3, 0);
    grid->addWidget(txt_ContactPerson, 3, 1);
    grid->setColumnStretch(1, 1);

    auto* pictures = ui::make<QFrame>(this, "fra_Pictures");
    pictures->setFrameShape(QFrame::StyledPanel);
    auto* pics = new QGridLayout(pictures);
    Pic_Logo = makePictureBox(pictures, "Pic_Logo", kLogoSize);
    Pic_Header = makePictureBox(pictures, "Pic_Header", kHeaderSize);
    cmd_BrowseLogo = makeButton(pictures, "cmd_BrowseLogo", QStringLiteral("L  O   G   O   "));
    cmd_BrowseHeader =
        makeButton(pictures, "cmd_BrowseHeader",
                   QStringLiteral("H     E      A      D      E       R           "));
    pics->addWidget(Pic_Logo, 0, 0, Qt::AlignCenter);
    pics->addWidget(Pic_Header, 0, 1, Qt::AlignCenter);
    pics->addWidget(cmd_BrowseLogo, 1, 0);
    pics->addWidget(cmd_BrowseHeader, 1, 1);

    cmd_New = makeButton(this, "cmd_New", QStringLiteral("&New"));
    cmd_Edit = makeButton(this, "cmd_Edit", QStringLiteral("&Edit"));
    cmd_Close = makeButton(this, "cmd_Close", QStringLiteral("&Close"));
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(cmd_New);
    buttons->addWidget(cmd_Edit);
    buttons->addWidget(cmd_Close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl_Caption);
    layout->addWidget(fields);
    layout->addWidget(pictures);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // The dialogs are made before the Picture records are filled, because each record keeps a
    // pointer to its dialog and choosePicture uses it unchecked.
    cd2 = makeDialog("cd2");
    cd3 = makeDialog("cd3");
    logo_.column = "CompanyLogo";
    logo_.box = Pic_Logo;
    logo_.dialog = cd2;
    header_.column = "HeaderImage";
    header_.box = Pic_Header;
    header_.dialog = cd3;

    connect(cmd_BrowseLogo, &QPushButton::clicked, this, &frmCompanyInfo::BrowseLogo);
    connect(cmd_BrowseHeader, &QPushButton::clicked, this, &frmCompanyInfo::BrowseHeader);
    connect(cmd_Edit, &QPushButton::clicked, this, &frmCompanyInfo::Edit);
    // This button saves whatever its caption says, "New" or "Save"; its enabled state tells
    // whether a save is allowed.
    connect(cmd_New, &QPushButton::clicked, this, &frmCompanyInfo::Save);
    connect(cmd_Close, &QPushButton::clicked, this, [this] { ui::closeChildWindow(this); });
    // Enter goes from box to box and from the contact person to Save; elsewhere it moves on.
    frame::applyKeys(this,
                     {.tabOrder = {txt_CompanyName, txt_ReportFooter, txt_ContactPerson,
                                   cmd_BrowseLogo, cmd_BrowseHeader, cmd_New, cmd_Edit, cmd_Close},
                      .enter = {{.field = txt_CompanyName, .to = txt_ReportFooter},
                                {.field = txt_ReportFooter, .to = txt_ContactPerson},
                                {.field = txt_ContactPerson, .to = cmd_New}},
                      .selectOnFocus = true,
                      .enterMovesOn = true});

    EnableCompanyFields(false);
    frame::setDesktopBackground(this, QStringLiteral("formGraphicsMedium"));
    resize(640, 400);
}

frmCompanyInfo::~frmCompanyInfo() = default;

// The window owns the dialog, which is reused at each browse. The filter goes by file name only,
// so choosePicture still has to test the content.
QFileDialog* frmCompanyInfo::makeDialog(const char* name) {
    auto* d = new QFileDialog(this, QStringLiteral("Open Image File...."));
    d->setObjectName(QLatin1String(name));
    d->setAcceptMode(QFileDialog::AcceptOpen);
    d->setFileMode(QFileDialog::ExistingFile);
    d->setNameFilter(QStringLiteral("Image Files (*.jpg)"));
    d->setOption(QFileDialog::DontUseNativeDialog, true);
    return d;
}

void frmCompanyInfo::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The row is read only when this answers true; otherwise the boxes keep what they hold,
    // unsaved typing included.
    if (!ui::CenterOnFirstShow(this, loaded_))
        return;
    EnableCompanyFields(false);
    try {
        OpenCompanyRecordset();
    } catch (const std::exception& e) {
        // Without the stored row nothing may be saved over it.
        cmd_New->setEnabled(false);
        // The fields were locked above and both buttons are now off, which leaves Close as the
        // only way on.
        cmd_Edit->setEnabled(false);
        formcycle::reportError(QStringLiteral("reading the company profile"), e);
        return;
    }
    ShowCompanyInfo();
}

// The query comes before any change to the window: if it throws, hasRow_, rowId_ and the boxes
// stay as they were. Chosen file paths are not touched here; Save clears them itself.
void frmCompanyInfo::OpenCompanyRecordset() {
    // The profile is the first row, the one the settings loader reads too.
    const db::RecordSet rs =
        conn().query(QStringLiteral("SELECT * FROM CompanyInfo ORDER BY CompanyInfoID"));
    // Decides between INSERT and UPDATE in Save; rowId_ means something only while this is true.
    hasRow_ = !rs.isEmpty();
    rowId_ = 0;
    if (!hasRow_) {
        txt_CompanyName->clear();
        txt_ContactPerson->clear();
        txt_ReportFooter->clear();
        showPicture(logo_, QPixmap());
        showPicture(header_, QPixmap());
        return;
    }
    rowId_ = rs.integer(QStringLiteral("CompanyInfoID"));
    txt_CompanyName->setText(rs.text(QStringLiteral("CompanyName")));
    txt_ContactPerson->setText(rs.text(QStringLiteral("ContactName")));
    txt_ReportFooter->setText(rs.text(QStringLiteral("LetterHeadFooter")));
    for (Picture* p : {&logo_, &header_}) {
        // Starts null for each picture, so a NULL column or bytes that do not decode give an empty
        // box and not the other picture.
        QPixmap pixmap;
        const QVariant bytes = rs.value(QLatin1String(p->column));
        if (!bytes.isNull())
            pixmap.loadFromData(bytes.toByteArray());
        showPicture(*p, pixmap);
    }
}

// With a stored row this sets only the buttons. It relies on its callers having locked the fields
// first, as showEvent and Save both do.
void frmCompanyInfo::ShowCompanyInfo() {
    if (!hasRow_) {
        // No profile yet: the window opens ready for the first entry.
        cmd_New->setText(QStringLiteral("&Save"));
        cmd_New->setEnabled(true);
        EnableCompanyFields(true);
        cmd_Edit->setEnabled(false);
        return;
    }
    cmd_New->setText(QStringLiteral("&New"));
    // Off while a row exists, so no second profile can be begun; Edit turns it on as the save
    // button.
    cmd_New->setEnabled(false);
    cmd_Edit->setEnabled(true);
}

void frmCompanyInfo::EnableCompanyFields(bool enabled) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{txt_CompanyName, txt_ReportFooter, txt_ContactPerson,
                                         Pic_Logo, Pic_Header, cmd_BrowseLogo, cmd_BrowseHeader})
        w->setEnabled(enabled);
}

// Works on the values already shown and does not read the row again.
void frmCompanyInfo::Edit() {
    EnableCompanyFields(true);
    cmd_New->setText(QStringLiteral("&Save"));
    cmd_New->setEnabled(true);
    cmd_Edit->setEnabled(false);
    txt_CompanyName->setFocus();
}

void frmCompanyInfo::BrowseLogo() {
    choosePicture(logo_);
}

void frmCompanyInfo::BrowseHeader() {
    choosePicture(header_);
}

void frmCompanyInfo::choosePicture(Picture& picture) {
    QFileDialog& d = *picture.dialog;
    // Cancelling leaves an earlier choice and its preview in place.
    if (ui::execModal(d) != QDialog::Accepted || d.selectedFiles().isEmpty())
        return;
    const QString path = d.selectedFiles().constFirst();
    // The content decides, not the name: a file that no picture reader takes is refused.
    const QImage image(path);
    if (image.isNull()) {
        ui::msgExclamation(QStringLiteral("It's Not a picture..."), QString(), this);
        return;
    }
    // Only the path is kept, and set only after the content proved to be a picture. Save opens the
    // file again, so it must still be there then.
    picture.file = path;
    showPicture(picture, QPixmap::fromImage(image));
}

void frmCompanyInfo::showPicture(Picture& picture, const QPixmap& pixmap) {
    // Also how a box is emptied: OpenCompanyRecordset passes a null pixmap when nothing is stored.
    if (pixmap.isNull()) {
        picture.box->clear();
        return;
    }
    // The room inside the frame. Leaving the frame aside, an 800 by 400 picture in the 200 by 130
    // logo box is scaled by 0.25 to 200 by 100; the width is the tighter limit. Small pictures are
    // enlarged in the same way.
    const QSize room = picture.box->contentsRect().size();
    picture.box->setPixmap(pixmap.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Blanks count as missing, as Save stores trimmed texts. The first missing box gets the cursor and
// ends the check, so one message appears at a time; the contact person may stay empty.
bool frmCompanyInfo::ValidateCompanyInfo() {
    if (txt_CompanyName->text().trimmed().isEmpty()) {
        ui::msgInformation(QStringLiteral("Company Name is missing..."), QString(), this);
        txt_CompanyName->setFocus();
        return false;
    }
    if (txt_ReportFooter->text().trimmed().isEmpty()) {
        ui::msgInformation(QStringLiteral("Company address or Report Footer is missing..."),
                           QString(), this);
        txt_ReportFooter->setFocus();
        return false;
    }
    return true;
}

void frmCompanyInfo::Save() {
    // The button's state is tested here as well, so a call that does not come from a click cannot
    // save while the fields are locked.
    if (!cmd_New->isEnabled() || !ValidateCompanyInfo())
        return;
    const QString name = txt_CompanyName->text().trimmed();
    const QString contact = txt_ContactPerson->text().trimmed();
    const QString footer = txt_ReportFooter->text().trimmed();
    try {
        // Lives to the end of the try block, so it is gone before the catch below reports an
        // error.
        formcycle::MainWindowBusy busy;
        // A chosen picture's bytes are stored as the file holds them; a picture not chosen
        // keeps what is stored.
        QByteArray logo;
        QByteArray header;
        if (!logo_.file.isEmpty())
            logo = readPictureFile(logo_.file);
        if (!header_.file.isEmpty())
            header = readPictureFile(header_.file);

        db::Connection& c = conn();
        // Begun only after both files have been read: a picture file that has been moved or cannot
        // be opened ends the save before the database is touched.
        db::Transaction t(c, db::Transaction::Save);
        if (!hasRow_) {
            // The first save stores the pictures already chosen with the texts.
            rowId_ = c.insertReturningId(
                QStringLiteral(
                    "INSERT INTO CompanyInfo (CompanyName, ContactName, LetterHeadFooter, "
                    "CompanyLogo, HeaderImage) VALUES (?, ?, ?, ?, ?)"),
                {name, contact, footer, logo_.file.isEmpty() ? QVariant() : QVariant(logo),
                 header_.file.isEmpty() ? QVariant() : QVariant(header)},
                QStringLiteral("CompanyInfoID"));
        } else {
            // The statement grows with the chosen pictures, and params must grow in the same order
            // as the marks. With only a logo chosen it binds name, contact, footer, logo and
            // rowId_, and HeaderImage is not mentioned.
            QString sql = QStringLiteral(
                "UPDATE CompanyInfo SET CompanyName = ?, ContactName = ?, LetterHeadFooter = ?");
            QVariantList params{name, contact, footer};
            if (!logo_.file.isEmpty()) {
                sql += QStringLiteral(", CompanyLogo = ?");
                params << logo;
            }
            if (!header_.file.isEmpty()) {
                sql += QStringLiteral(", HeaderImage = ?");
                params << header;
            }
            sql += QStringLiteral(" WHERE CompanyInfoID = ?");
            params << rowId_;
            c.execute(sql, params);
        }
        t.commit();
        // Set only after the commit, so that a first save that fails is tried again as an INSERT.
        hasRow_ = true;
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("saving the company profile"), e);
        // The fields stay open and the chosen paths are kept, so the user can correct the cause
        // and save again.
        return;
    }
    // The stored bytes stand on their own: the files are not read again by a later save.
    logo_.file.clear();
    header_.file.clear();
    EnableCompanyFields(false);
    try {
        // The save is already committed here. If this reading fails, the message concerns only the
        // display: the boxes keep the typed texts, and hasRow_ is true, so Edit is offered again.
        OpenCompanyRecordset();
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("reading the company profile"), e);
    }
    ShowCompanyInfo();
}
