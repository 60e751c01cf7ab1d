#include "frame/LookupCatalogue.h"

#include "platform/db/Connection.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QSignalBlocker>
#include <QWidget>

#include <algorithm>

namespace frame {

namespace {

constexpr const char* kFieldProperty = "medivaneLookupField";

// The stored "no patient" row that voucher lines point to: never offered as a patient.
constexpr qint64 kNoPatientID = 1;

LookupRows entry(Lookup which) {
    const auto rows = [](const char* statement, const char* key, const char* text, const char* order,
                         bool firstChosen = false, QVariantList values = {}) {
        return LookupRows{QString::fromLatin1(statement), QString::fromLatin1(key), QString::fromLatin1(text),
                          std::move(values), QString::fromLatin1(order), firstChosen};
    };
    const auto groups = [&rows](int type) {
        return rows("SELECT GID, GName FROM Groups WHERE Type = ?", "GID", "GName", " ORDER BY GID", false, {type});
    };
    switch (which) {
    case Lookup::None:
        break;
    case Lookup::CurrentSessions:
        return rows("SELECT SessionID, SessionTitle FROM SessionInfo WHERE CurrentSession = 1", "SessionID",
                    "SessionTitle", " ORDER BY SessionID DESC", true);
    case Lookup::Sessions:
        return rows("SELECT SessionID, SessionTitle FROM SessionInfo WHERE 0 = 0", "SessionID", "SessionTitle",
                    " ORDER BY SessionID DESC", true);
    case Lookup::BusinessUnits:
        return rows("SELECT BusinessUnitID, BusinessUnitTitle FROM gen_BusinessUnitsInfo WHERE Discontinue = 0",
                    "BusinessUnitID", "BusinessUnitTitle", " ORDER BY BusinessUnitID");
    case Lookup::BusinessUnitsByTitle:
        return rows("SELECT BusinessUnitID, BusinessUnitTitle FROM gen_BusinessUnitsInfo WHERE Discontinue = 0",
                    "BusinessUnitID", "BusinessUnitTitle", " ORDER BY BusinessUnitTitle");
    case Lookup::Shifts:
        return rows("SELECT ShiftID, ShiftTitle FROM gen_ShiftInfo WHERE Discontinue = 0", "ShiftID", "ShiftTitle",
                    " ORDER BY ShiftID", true);
    case Lookup::PanelGroups:
        return groups(1);
    case Lookup::PanelCompanies:
        return rows("SELECT PanelCompanyID, PanelCompanyName FROM PanelCompany WHERE Discontinue = 0",
                    "PanelCompanyID", "PanelCompanyName", " ORDER BY PanelCompanyName", true);
    case Lookup::RoomGroups:
        return groups(2);
    case Lookup::FilmSizes:
        return groups(3);
    case Lookup::PanelLetters:
        return groups(4);
    case Lookup::Rooms:
        return rows("SELECT RoomID, RoomTitle FROM gen_RoomInfo WHERE Discontinue = 0", "RoomID", "RoomTitle",
                    " ORDER BY RoomTitle");
    case Lookup::VacantRooms:
        // An open admission without a room must not hide every room (NOT IN over a NULL).
        return rows("SELECT RoomID, RoomTitle FROM gen_RoomInfo WHERE Discontinue = 0 AND RoomID NOT IN "
                    "(SELECT RoomID FROM data_PatientAdmitInfo WHERE DischargeDate IS NULL AND RoomID IS NOT NULL)",
                    "RoomID", "RoomTitle", " ORDER BY RoomTitle");
    case Lookup::OccupiedRooms:
        return rows("SELECT RoomID, RoomTitle FROM gen_RoomInfo WHERE RoomID IN "
                    "(SELECT RoomID FROM data_PatientAdmitInfo WHERE DischargeDate IS NULL)",
                    "RoomID", "RoomTitle", " ORDER BY RoomTitle");
    case Lookup::Packages:
        return rows("SELECT PackageID, PackageName FROM Packages WHERE Discontinue = 0", "PackageID", "PackageName",
                    " ORDER BY PackageName", true);
    case Lookup::Charges:
        return rows("SELECT ChargesID, ChargesTitle FROM gen_ChargesInfo WHERE Discontinue = 0", "ChargesID",
                    "ChargesTitle", " ORDER BY ChargesTitle");
    case Lookup::FreeCharges:
        return rows("SELECT ChargesID, ChargesTitle FROM gen_ChargesInfo WHERE Discontinue = 0 AND ChargesID > 30",
                    "ChargesID", "ChargesTitle", " ORDER BY ChargesTitle");
    case Lookup::Products:
        return rows("SELECT ProductID, ProductTitle FROM gen_ProductsInfo WHERE Discontinue = 0", "ProductID",
                    "ProductTitle", " ORDER BY ProductTitle");
    case Lookup::Patients:
        return rows("SELECT DISTINCT PatientName, PatientID FROM gen_PatientsInfo WHERE PatientID <> ?", "PatientID",
                    "PatientName", " ORDER BY PatientName", false, {kNoPatientID});
    case Lookup::Parties:
        return rows("SELECT PartyID, PartyTitle FROM gen_PartiesInfo WHERE Discontinue = 0", "PartyID", "PartyTitle",
                    " ORDER BY PartyTitle");
    case Lookup::ReceiptDoctors:
        return rows("SELECT PartyID, PartyTitle FROM gen_PartiesInfo WHERE Discontinue = 0 "
                    "AND SectorID IN (SELECT SectorID FROM gen_SectorInfo WHERE ShowInReceipt = 1)",
                    "PartyID", "PartyTitle", " ORDER BY PartyTitle");
    case Lookup::ReceiptDoctorsByPlace:
        return rows("SELECT PartyID, PartyTitle FROM vw_PartiesInfo WHERE Discontinue = 0 AND ShowInReceipt = 1",
                    "PartyID", "PartyTitle", " ORDER BY PartyTitle");
    case Lookup::ReceiptTypes:
        return rows("SELECT ReceiptTypeID, ReceiptTypeTitle FROM gen_ReceiptTypesInfo WHERE Discontinue = 0",
                    "ReceiptTypeID", "ReceiptTypeTitle", " ORDER BY ReceiptTypeTitle");
    case Lookup::IncomeReceiptTypes:
        return rows("SELECT ReceiptTypeID, ReceiptTypeTitle FROM gen_ReceiptTypesInfo WHERE Discontinue = 0 "
                    "AND RDType IN (0, 1)",
                    "ReceiptTypeID", "ReceiptTypeTitle", " ORDER BY ReceiptTypeTitle");
    case Lookup::ExpenseReceiptTypes:
        return rows("SELECT ReceiptTypeID, ReceiptTypeTitle FROM gen_ReceiptTypesInfo WHERE Discontinue = 0 "
                    "AND RDType IN (0, 2)",
                    "ReceiptTypeID", "ReceiptTypeTitle", " ORDER BY ReceiptTypeTitle");
    case Lookup::Employees:
        return rows("SELECT EmployeeID, EmployeeName FROM Employees WHERE Discontinue = 0", "EmployeeID",
                    "EmployeeName", " ORDER BY EmployeeName");
    case Lookup::XRayOperators:
        return rows("SELECT EmployeeID, EmployeeName FROM Employees WHERE Discontinue = 0 AND Salesman = 1",
                    "EmployeeID", "EmployeeName", " ORDER BY EmployeeName");
    case Lookup::Technicians:
        return rows("SELECT EmployeeID, EmployeeName FROM Employees WHERE Discontinue = 0 AND IsTech = 1", "EmployeeID",
                    "EmployeeName", " ORDER BY EmployeeName", true);
    case Lookup::StaffGroups:
        return rows("SELECT StaffGroupId, StaffGroupTitle FROM gen_StaffGroups WHERE Discontinue = 0", "StaffGroupId",
                    "StaffGroupTitle", " ORDER BY StaffGroupTitle", true);
    case Lookup::Regions:
        return rows("SELECT RegionID, RegionTitle FROM gen_RegionInfo WHERE Discontinue = 0", "RegionID",
                    "RegionTitle", " ORDER BY RegionTitle", true);
    case Lookup::Areas:
        return rows("SELECT AreaID, AreaTitle FROM gen_AreaInfo WHERE Discontinue = 0", "AreaID", "AreaTitle",
                    " ORDER BY AreaTitle", true);
    case Lookup::Sectors:
        return rows("SELECT SectorID, SectorTitle FROM gen_SectorInfo WHERE Discontinue = 0", "SectorID",
                    "SectorTitle", " ORDER BY SectorTitle", true);
    case Lookup::PartyTypes:
        return rows("SELECT PartyTypeID, PartyTypeTitle FROM gen_PartyTypesInfo WHERE Discontinue = 0", "PartyTypeID",
                    "PartyTypeTitle", " ORDER BY PartyTypeTitle", true);
    case Lookup::DetailAccounts:
        return rows("SELECT AccountNo, AccountTitle FROM Accounts WHERE Discontinue = 0 AND AccountNature = 'Detail'",
                    "AccountNo", "AccountTitle", " ORDER BY AccountTitle");
    case Lookup::GeneralAccounts:
        return rows("SELECT AccountNo, AccountTitle FROM Accounts WHERE Discontinue = 0 AND AccountNature = 'General'",
                    "AccountNo", "AccountTitle", " ORDER BY AccountTitle");
    case Lookup::TestCategories:
        return rows("SELECT TestCategoryID, TestCategoryTitle FROM gen_TestCategoryInfo WHERE Discontinue = 0",
                    "TestCategoryID", "TestCategoryTitle", " ORDER BY TestCategoryTitle", true);
    case Lookup::AllTestCategories:
        return rows("SELECT TestCategoryID, TestCategoryTitle FROM gen_TestCategoryInfo WHERE 0 = 0", "TestCategoryID",
                    "TestCategoryTitle", " ORDER BY TestCategoryTitle");
    case Lookup::LabTests:
        return rows("SELECT TestID, TestTitle FROM gen_TestsInfo WHERE Discontinue = 0", "TestID", "TestTitle",
                    " ORDER BY TestTitle");
    }
    return {};
}

} // namespace

LookupTable lookupTable(Lookup which) {
    // The entry's own statement names its table: "SELECT ... FROM <table> WHERE ...".
    const LookupRows rows = entry(which);
    const qsizetype from = rows.statement.indexOf(QLatin1String(" FROM "), 0, Qt::CaseInsensitive);
    const QString table = from < 0 ? QString() : rows.statement.mid(from + 6).section(QLatin1Char(' '), 0, 0);
    return {table, rows.key, rows.text};
}

namespace {

void narrow(db::Statement& s, const QList<LookupNarrowing>& narrowing) {
    for (const LookupNarrowing& n : narrowing)
        s.add(QStringLiteral(" AND ") + n.column + (n.differs ? QStringLiteral(" <> ?") : QStringLiteral(" = ?")),
              {n.value});
}

// Watches a window for the user's coming back to it from another window: the window's own
// activations (another program, a window of its own) and its frame's in the main window's area
// (another child window).
class ReturnWatch : public QObject {
public:
    ReturnWatch(QWidget* window, std::function<void()> refill)
        : QObject(window), window_(window), refill_(std::move(refill)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_) {
            switch (event->type()) {
            case QEvent::Show:
                watchFrame();
                break;
            case QEvent::WindowDeactivate:
                if (isActiveChild())
                    leaving();
                break;
            case QEvent::WindowActivate:
                if (isActiveChild())
                    arriving();
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool isActiveChild() const { return ui::isActiveChild(window_); }
    void watchFrame() {
        QMdiSubWindow* sub = ui::childFrame(window_);
        if (!sub || sub == frame_)
            return;
        frame_ = sub;
        ui::watchFrameActivation(sub, this, [this](bool active) {
            if (active)
                arriving();
            else
                leaving();
        });
    }
    // A modal window over it (a message box, a search list) is a window of its own.
    void leaving() {
        if (!QApplication::activeModalWidget())
            left_ = true;
    }
    void arriving() {
        if (!left_)
            return;
        left_ = false;
        refill_();
    }

    QWidget* window_;
    std::function<void()> refill_;
    QPointer<QMdiSubWindow> frame_;
    bool left_ = false;
};

} // namespace

LookupRows lookupRows(const LookupSource& source) {
    if (source.entry == Lookup::None)
        return {source.statement, source.key, source.text, source.values, source.order, false};
    LookupRows rows = entry(source.entry);
    // A window may order an entry its own way (a parent filter whose first row is chosen).
    if (!source.order.isEmpty())
        rows.order = source.order;
    return rows;
}

db::Statement lookupStatement(const LookupSource& source, const QList<LookupNarrowing>& narrowing) {
    const LookupRows rows = lookupRows(source);
    db::Statement s(rows.statement, rows.values);
    narrow(s, source.where);
    narrow(s, narrowing);
    s.add(rows.order);
    return s;
}

// ---- the field --------------------------------------------------------------------------------

LookupField::LookupField(ui::DataCombo* combo, LookupSource source)
    : QObject(combo), combo_(combo), source_(std::move(source)) {
    combo->setProperty(kFieldProperty, QVariant::fromValue<QObject*>(this));
}

LookupField* LookupField::bind(ui::DataCombo* combo, LookupSource source) {
    if (LookupField* known = of(combo)) {
        known->source_ = std::move(source);
        return known;
    }
    return new LookupField(combo, std::move(source));
}

LookupField* LookupField::of(const ui::DataCombo* combo) {
    return combo ? qobject_cast<LookupField*>(combo->property(kFieldProperty).value<QObject*>()) : nullptr;
}

LookupField& LookupField::follows(ui::DataCombo* parent, const QString& column, bool clearedRefills) {
    parents_.push_back({parent, column, clearedRefills});
    const Parent p = parents_.last();
    connect(parent, &ui::DataCombo::choiceChanged, this, [this, p] { parentChanged(p); });
    return *this;
}

LookupField& LookupField::startWith(Start start) {
    start_ = start;
    return *this;
}

LookupField& LookupField::clearsOnParentChange() {
    clearsOnParentChange_ = true;
    return *this;
}

bool LookupField::startsOnFirstRow() const {
    if (start_ != Start::Default)
        return start_ == Start::FirstRow;
    return lookupRows(source_).firstChosen;
}

void LookupField::load() {
    QList<LookupNarrowing> narrowing;
    for (const Parent& p : parents_)
        if (p.combo && p.combo->hasChoice())
            narrowing.push_back({p.column, p.combo->boundId()});
    const db::Statement s = lookupStatement(source_, narrowing);
    const LookupRows rows = lookupRows(source_);
    combo_->fill(db::current(), s.sql, s.params, rows.text, rows.key);
}

void LookupField::choose(bool firstRow) {
    if (firstRow && combo_->count() > 0)
        combo_->setCurrentIndex(0);
    else
        combo_->clearChoice();
}

void LookupField::fill() {
    load();
    choose(startsOnFirstRow());
}

bool LookupField::refill() {
    const bool had = combo_->hasChoice();
    const QString key = combo_->BoundText();
    // A name box keeps the name as typed: one that names no row, or a chosen row's name being
    // corrected.
    const QString typed = combo_->freeText() ? combo_->currentText() : QString();
    {
        const QSignalBlocker quiet(combo_);
        load();
        if (had)
            combo_->setBoundText(key);
        if (!typed.isEmpty() && combo_->currentText() != typed)
            combo_->setEditText(typed);
    }
    if (had == combo_->hasChoice() && combo_->BoundText() == key)
        return false;
    // The row chosen is gone: the list starts over as it first did.
    if (startsOnFirstRow() && combo_->count() > 0)
        combo_->setCurrentIndex(0);
    else
        Q_EMIT combo_->choiceChanged();
    return true;
}

void LookupField::parentChanged(const Parent& parent) {
    if (!parent.combo || (!parent.combo->hasChoice() && !parent.clearedRefills))
        return;
    try {
        if (clearsOnParentChange_) {
            combo_->clearChoice();
            const QSignalBlocker quiet(combo_);
            load();
            return;
        }
        refill();
    } catch (const db::DbError& e) {
        // The list stays as it was; the user is told why.
        ui::msgCritical(e.message(), QString(), combo_->window());
    }
}

int LookupField::depth() const {
    int deepest = 0;
    for (const Parent& p : parents_)
        if (const LookupField* above = of(p.combo))
            deepest = std::max(deepest, above->depth() + 1);
    return deepest;
}

QList<LookupField*> LookupField::fieldsOf(const QWidget* window) {
    QList<LookupField*> fields;
    for (ui::DataCombo* combo : window->findChildren<ui::DataCombo*>())
        if (LookupField* f = of(combo))
            fields.push_back(f);
    std::stable_sort(fields.begin(), fields.end(),
                     [](const LookupField* a, const LookupField* b) { return a->depth() < b->depth(); });
    return fields;
}

void LookupField::fillAll(const QWidget* window) {
    for (LookupField* f : fieldsOf(window))
        f->fill();
}

void LookupField::refillAll(const QWidget* window) {
    for (LookupField* f : fieldsOf(window))
        f->refill();
}

void LookupField::refillOnReturn(QWidget* window, std::function<void()> refill) {
    new ReturnWatch(window, std::move(refill));
}

} // namespace frame
