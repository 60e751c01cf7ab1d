#include "search/mod_Search.h"

#include "platform/db/Connection.h"
#include "platform/ui/DataCombo.h"
#include "frame/SharedLookups.h"
#include "frame/LookupCatalogue.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace search {

namespace {

// One column of a launcher's list: the field, the header the user reads and the width in twips
// (0: hidden).
struct ListColumn {
    const char* field;
    const char* header;
    int width;
};

// One launcher's list: the query with its values, the columns, the return, search and sort
// fields, the caption and the font size in points.
struct ListSpec {
    QString sql;
    QVariantList params;
    QVector<ListColumn> columns;
    QString returnField;
    QString searchField;
    QString sortField;
    QString caption;
    int fontSize = 16;
};

void show(const ListSpec& spec) {
    searchlist::SearchList& list = Zerv_Search();
    list.setActiveConnection(db::gConnection);
    list.ListFont().setPointSize(spec.fontSize);
    list.setListCaption(spec.caption);
    list.setListHeight(10500);
    list.setListWidth(14750);
    list.setListSQL(spec.sql, spec.params);
    for (const ListColumn& c : spec.columns)
        list.AddColumn(QLatin1String(c.field), QLatin1String(c.header), c.width);
    list.setReturnField(spec.returnField);
    list.setSearchField(spec.searchField);
    list.setSortField(spec.sortField);
    list.setSearchMode(2);
    list.ShowList();
}

// " AND <column> IN (?, ?)" with the values bound; nothing for an empty list.
template <typename T> void addIn(ListSpec& spec, const char* column, const QList<T>& values) {
    if (values.isEmpty())
        return;
    QStringList marks;
    for (const T& v : values) {
        marks << QStringLiteral("?");
        spec.params << QVariant::fromValue(v);
    }
    spec.sql += QStringLiteral(" AND %1 IN (%2)")
                    .arg(QLatin1String(column), marks.join(QStringLiteral(", ")));
}

ListSpec accountList(int natureGeneral, const QStringList& accountTypes, bool excludeReadOnly,
                     const QList<qint64>& parentAccounts, const char* select) {
    ListSpec spec;
    spec.sql = QLatin1String(select) + QStringLiteral(" FROM Accounts WHERE Discontinue = 0");
    spec.sql += natureGeneral == 1 ? QStringLiteral(" AND AccountNature = 'General'")
                                   : QStringLiteral(" AND AccountNature = 'Detail'");
    addIn(spec, "AccountType", accountTypes);
    if (excludeReadOnly)
        spec.sql += QStringLiteral(" AND ReadOnly = 0");
    addIn(spec, "ParentAccount", parentAccounts);
    spec.returnField = QStringLiteral("AccountNo");
    spec.caption = QStringLiteral("Account No Search List ...");
    return spec;
}

ListSpec partyList(const QList<int>& showIn, const QList<qint64>& sectorIDs,
                   std::optional<int> showInReceipt, const char* select) {
    ListSpec spec;
    spec.sql = QLatin1String(select) +
               QStringLiteral(", COALESCE(MobilePhone, '') || ', ' || COALESCE(HomePhone, '') "
                              "AS Cell_No, SectorTitle FROM vw_PartiesInfo WHERE Discontinue = 0");
    addIn(spec, "ShowIn", showIn);
    addIn(spec, "SectorID", sectorIDs);
    if (showInReceipt) {
        spec.sql += QStringLiteral(" AND ShowInReceipt = ?");
        spec.params << *showInReceipt;
    }
    spec.caption = QStringLiteral("Parties Search List ...");
    return spec;
}

const char* kProductSelect = "SELECT ProductCode AS P_Code, ProductID, ProductTitle, "
                             "SalePrice AS S_Rate, UnitPrice AS P_Rate, CategoryTitle "
                             "FROM vw_ProductsInfo WHERE Discontinue = 0";

// Runs a launcher for the box the user is in: its list starts with what was typed there, on the
// entry the box suggested for it.
void showFromBox(const QString& typed, const std::function<void()>& launcher,
                 const QString& suggested = QString()) {
    Zerv_Search().setStartText(typed.trimmed());
    Zerv_Search().setStartChoice(suggested);
    launcher();
    // A launcher that showed no list leaves nothing for the next one.
    Zerv_Search().setStartText(QString());
    Zerv_Search().setStartChoice(QString());
}

// The entry a look-up combo suggests for its typed text, as its completion does: the first of
// its list that starts with the text (without regard to case); empty when none does.
QString suggestedEntry(const ui::DataCombo* combo, const QString& typed) {
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return {};
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).startsWith(t, Qt::CaseInsensitive))
            return combo->itemText(i);
    return {};
}

// What the user typed in a look-up combo: its text, unless that is the chosen entry's own
// (then the user asks for another entry, and the list starts with every row).
QString typedText(const ui::DataCombo* combo) {
    if (combo->hasChoice() && combo->itemText(combo->currentIndex()) == combo->currentText())
        return {};
    return combo->currentText();
}

// Consumes F1 (and Enter while the text is blank, when asked) in a code box.
class CodeBoxSearch : public QObject {
public:
    CodeBoxSearch(QLineEdit* box, std::function<void()> launcher, bool enterWhenBlank,
                  std::function<void()> afterList)
        : QObject(box), box_(box), launcher_(std::move(launcher)), enterWhenBlank_(enterWhenBlank),
          afterList_(std::move(afterList)) {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != box_ || event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (key != Qt::Key_F1 && !(enter && enterWhenBlank_ && box_->text().trimmed().isEmpty()))
            return false;
        showFromBox(box_->text(), launcher_);
        TakeSelectedValue(box_);
        if (afterList_)
            afterList_();
        return true;
    }

private:
    QLineEdit* box_;
    std::function<void()> launcher_;
    bool enterWhenBlank_;
    std::function<void()> afterList_;
};

QString selectedText() {
    return KeyText(Zerv_Search().SelectedValue());
}

} // namespace

searchlist::SearchList& Zerv_Search() {
    static searchlist::SearchList list;
    return list;
}

void ShowAccountSearchByNo(int natureGeneral, const QStringList& accountTypes, bool excludeReadOnly,
                           const QList<qint64>& parentAccounts) {
    ListSpec spec = accountList(natureGeneral, accountTypes, excludeReadOnly, parentAccounts,
                                "SELECT AccountNo, AccountTitle, AccountType");
    spec.columns = {{"AccountNo", "Account No", 2000},
                    {"AccountTitle", "Account Title", 9200},
                    {"AccountType", "Account Type", 2500}};
    spec.searchField = spec.sortField = QStringLiteral("AccountNo");
    show(spec);
}

void ShowAccountSearchByTitle(int natureGeneral, const QStringList& accountTypes,
                              bool excludeReadOnly, const QList<qint64>& parentAccounts) {
    ListSpec spec = accountList(natureGeneral, accountTypes, excludeReadOnly, parentAccounts,
                                "SELECT AccountTitle, AccountNo, AccountType");
    spec.columns = {{"AccountTitle", "Account Title", 9200},
                    {"AccountNo", "Account No", 2000},
                    {"AccountType", "Account Type", 2500}};
    spec.searchField = spec.sortField = QStringLiteral("AccountTitle");
    show(spec);
}

void ShowPartySearchByCode(const QList<int>& showIn, const QList<qint64>& sectorIDs,
                           std::optional<int> showInReceipt) {
    ListSpec spec =
        partyList(showIn, sectorIDs, showInReceipt, "SELECT PartyCode, PartyID, PartyTitle");
    spec.columns = {{"PartyCode", "Party Code", 2000},
                    {"PartyID", "ID", 0},
                    {"PartyTitle", "Party Title", 7000},
                    {"Cell_No", "Cell No", 4500},
                    {"SectorTitle", "Sector", 0}};
    spec.returnField = spec.searchField = spec.sortField = QStringLiteral("PartyCode");
    show(spec);
}

void ShowPartySearchByTitle(const QList<int>& showIn, const QList<qint64>& sectorIDs,
                            std::optional<int> showInReceipt) {
    ListSpec spec =
        partyList(showIn, sectorIDs, showInReceipt, "SELECT PartyTitle, PartyID, PartyCode");
    spec.columns = {{"PartyTitle", "Party Title", 7000},
                    {"PartyID", "ID", 0},
                    {"PartyCode", "Party Code", 2000},
                    {"Cell_No", "Cell No", 4500},
                    {"SectorTitle", "Sector", 0}};
    spec.returnField = QStringLiteral("PartyID");
    spec.searchField = spec.sortField = QStringLiteral("PartyTitle");
    show(spec);
}

void ShowProductSearchByCode() {
    ListSpec spec;
    spec.sql = QLatin1String(kProductSelect);
    spec.columns = {{"P_Code", "Code", 1200},          {"ProductID", "ID", 0},
                    {"ProductTitle", "Product Title", 7000}, {"S_Rate", "Sale Rate", 1200},
                    {"P_Rate", "Purchase Rate", 1200},     {"CategoryTitle", "Category", 3000}};
    spec.returnField = spec.searchField = spec.sortField = QStringLiteral("P_Code");
    spec.caption = QStringLiteral("Product Codes Search List ...");
    show(spec);
}

void ShowProductSearchByTitle() {
    ListSpec spec;
    spec.sql = QLatin1String(kProductSelect);
    spec.columns = {{"ProductTitle", "Product Title", 7000}, {"ProductID", "ID", 0},
                    {"S_Rate", "Sale Rate", 1200},           {"P_Rate", "Purchase Rate", 1200},
                    {"P_Code", "Code", 1200},                {"CategoryTitle", "Category", 3000}};
    spec.returnField = QStringLiteral("ProductID");
    spec.searchField = spec.sortField = QStringLiteral("ProductTitle");
    spec.caption = QStringLiteral("Product Titles Search List ...");
    show(spec);
}

void ShowEmployeeSearch(qint64 businessUnitID, qint64 staffGroupID) {
    ListSpec spec;
    spec.sql = QStringLiteral(
        "SELECT COALESCE(EmployeeName, '') || ' - ' || COALESCE(FatherName, '') AS EmployeeName, "
        "EmployeeID, EmployeeCode, "
        "COALESCE(MobilePhone, '') || ', ' || COALESCE(HomePhone, '') AS Cell_No "
        "FROM Employees WHERE Discontinue = 0");
    if (businessUnitID != 0) {
        spec.sql += QStringLiteral(" AND BusinessUnitID = ?");
        spec.params << businessUnitID;
    }
    if (staffGroupID != 0) {
        spec.sql += QStringLiteral(" AND StaffGroupID = ?");
        spec.params << staffGroupID;
    }
    spec.columns = {{"EmployeeName", "Employee Name - Father Name", 8000},
                    {"EmployeeID", "ID", 0},
                    {"EmployeeCode", "Code", 2000},
                    {"Cell_No", "Cell No", 3000}};
    spec.returnField = QStringLiteral("EmployeeID");
    spec.searchField = spec.sortField = QStringLiteral("EmployeeName");
    spec.caption = QStringLiteral("Employee Names Search List ...");
    show(spec);
}

void ShowReceiptTypeSearch(const QList<int>& rdTypes) {
    ListSpec spec;
    spec.sql = QStringLiteral("SELECT ReceiptTypeTitle, ReceiptTypeID FROM gen_ReceiptTypesInfo "
                              "WHERE Discontinue = 0");
    // "0" alone means both kinds: every type.
    if (std::any_of(rdTypes.begin(), rdTypes.end(), [](int t) { return t != 0; }))
        addIn(spec, "RDType", rdTypes);
    spec.columns = {{"ReceiptTypeTitle", "Receipt Type", 10500}, {"ReceiptTypeID", "ID", 0}};
    spec.returnField = QStringLiteral("ReceiptTypeID");
    spec.searchField = spec.sortField = QStringLiteral("ReceiptTypeTitle");
    spec.caption = QStringLiteral("Receipt Type Titles Search List ...");
    show(spec);
}

void ShowVacantRoomSearch() {
    ListSpec spec;
    // An open admission without a room must not hide every room (NOT IN over a NULL).
    spec.sql = QStringLiteral(
        "SELECT RoomTitle, RoomID, DefaultRate, Remarks FROM gen_RoomInfo WHERE Discontinue = 0 "
        "AND RoomID NOT IN (SELECT RoomID FROM data_PatientAdmitInfo "
        "WHERE DischargeDate IS NULL AND RoomID IS NOT NULL)");
    spec.columns = {{"RoomTitle", "Room Title", 4500},
                    {"RoomID", "ID", 0},
                    {"DefaultRate", "Rate", 1700},
                    {"Remarks", "Remarks", 7500}};
    spec.returnField = QStringLiteral("RoomID");
    spec.searchField = spec.sortField = QStringLiteral("RoomTitle");
    spec.caption = QStringLiteral("Non Reserved Room Titles Search List ...");
    show(spec);
}

void ShowPatientSearch(int patientType) {
    ListSpec spec;
    spec.sql =
        QStringLiteral("SELECT PatientName, PatientID, Age, PhoneNo, Address, "
                       "COALESCE(PatientName, '') || ' ' || COALESCE(PhoneNo, '') || ' ' || "
                       "COALESCE(Address, '') AS Searcher FROM gen_PatientsInfo WHERE 0 = 0");
    if (patientType > 0) {
        spec.sql += QStringLiteral(" AND Type = ?");
        spec.params << patientType;
    }
    spec.columns = {{"PatientName", "Patient Name", 5000}, {"PatientID", "MR #", 900},
                    {"Age", "Age", 500},                   {"PhoneNo", "Phone No", 2500},
                    {"Address", "Address", 5000},          {"Searcher", "Searcher", 0}};
    spec.returnField = QStringLiteral("PatientID");
    spec.searchField = QStringLiteral("Searcher");
    spec.sortField = QStringLiteral("PatientName");
    spec.caption = QStringLiteral("Patients Name Search List ...");
    spec.fontSize = 11;
    show(spec);
}

void ShowAdmittedPatientSearch() {
    ListSpec spec;
    spec.sql = QStringLiteral(
        "SELECT gen_RoomInfo.RoomTitle, gen_PatientsInfo.PatientID, gen_PatientsInfo.PatientName, "
        "gen_PatientsInfo.Age, gen_PatientsInfo.PhoneNo, gen_PatientsInfo.Address, "
        "COALESCE(gen_RoomInfo.RoomTitle, '') || ' ' || COALESCE(gen_PatientsInfo.PatientName, '') "
        "AS Searcher "
        "FROM gen_PatientsInfo "
        "INNER JOIN data_PatientAdmitInfo ON data_PatientAdmitInfo.PatientID = "
        "gen_PatientsInfo.PatientID "
        "INNER JOIN gen_RoomInfo ON gen_RoomInfo.RoomID = data_PatientAdmitInfo.RoomID "
        "WHERE (data_PatientAdmitInfo.DischargeDate IS NULL)");
    spec.columns = {{"RoomTitle", "Room", 3000},           {"PatientID", "MR #", 1200},
                    {"PatientName", "Patient Name", 3800}, {"Age", "Age", 500},
                    {"PhoneNo", "Phone No", 2200},         {"Address", "Address", 3000},
                    {"Searcher", "Searcher", 0}};
    spec.returnField = QStringLiteral("PatientID");
    spec.searchField = QStringLiteral("Searcher");
    spec.sortField = QStringLiteral("RoomTitle");
    spec.caption = QStringLiteral("Admitted Patients Search List ...");
    spec.fontSize = 14;
    show(spec);
}

void ShowTestCategorySearch() {
    ListSpec spec;
    spec.sql = QStringLiteral("SELECT TestCategoryTitle, TestCategoryID, Remarks, TestRate "
                              "FROM gen_TestCategoryInfo WHERE Discontinue = 0 AND TestRate <> 0");
    spec.columns = {{"TestCategoryTitle", "Test Category", 5000},
                    {"TestCategoryID", "ID", 0},
                    {"Remarks", "Remarks", 5000},
                    {"TestRate", "Rate", 2000}};
    spec.returnField = QStringLiteral("TestCategoryID");
    spec.searchField = spec.sortField = QStringLiteral("TestCategoryTitle");
    spec.caption = QStringLiteral("Test Categories Search List ...");
    show(spec);
}

void ShowLabTestSearch(const QList<qint64>& testCategoryIDs) {
    ListSpec spec;
    spec.sql = QStringLiteral("SELECT TestTitle, TestID, NormalValue, InUnits, TestRate "
                              "FROM gen_TestsInfo WHERE Discontinue = 0 AND TestRate <> 0");
    addIn(spec, "TestCategoryID", testCategoryIDs);
    spec.columns = {{"TestTitle", "Test Title", 4000},
                    {"TestID", "ID", 0},
                    {"NormalValue", "Normal Value", 5000},
                    {"InUnits", "Units", 2000},
                    {"TestRate", "Rate", 2000}};
    spec.returnField = QStringLiteral("TestID");
    spec.searchField = spec.sortField = QStringLiteral("TestTitle");
    spec.caption = QStringLiteral("Lab Tests Search List ...");
    show(spec);
}

void ShowChargesSearch(std::optional<qint64> minChargesID) {
    ListSpec spec;
    spec.sql = QStringLiteral("SELECT ChargesTitle, ChargesID, Remarks, DefaultRate "
                              "FROM gen_ChargesInfo WHERE Discontinue = 0");
    if (minChargesID) {
        spec.sql += QStringLiteral(" AND ChargesID > ?");
        spec.params << *minChargesID;
    }
    spec.columns = {{"ChargesTitle", "Charges Title", 6700},
                    {"ChargesID", "ID", 0},
                    {"Remarks", "Remarks", 5500},
                    {"DefaultRate", "Rate", 1800}};
    spec.returnField = QStringLiteral("ChargesID");
    spec.searchField = spec.sortField = QStringLiteral("ChargesTitle");
    spec.caption = QStringLiteral("Services Charges Title Search List ...");
    show(spec);
}

void ShowPanelCompanySearch() {
    ListSpec spec;
    spec.sql = QStringLiteral("SELECT PanelCompanyName, Remarks, PanelCompanyID FROM PanelCompany "
                              "WHERE Discontinue = 0");
    spec.columns = {{"PanelCompanyName", "Panel Company", 6800},
                    {"Remarks", "Remarks", 6800},
                    {"PanelCompanyID", "ID", 0}};
    spec.returnField = QStringLiteral("PanelCompanyID");
    spec.searchField = spec.sortField = QStringLiteral("PanelCompanyName");
    spec.caption = QStringLiteral("Panel Companies Search List ...");
    show(spec);
}

void ShowPackageSearch() {
    ListSpec spec;
    spec.sql = QStringLiteral("SELECT PackageName, Remarks, PackageCode, PackageID FROM Packages "
                              "WHERE Discontinue = 0");
    spec.columns = {{"PackageName", "Package Name", 11000},
                    {"Remarks", "Remarks", 0},
                    {"PackageCode", "Code", 2000},
                    {"PackageID", "ID", 0}};
    spec.returnField = QStringLiteral("PackageID");
    spec.searchField = spec.sortField = QStringLiteral("PackageName");
    spec.caption = QStringLiteral("Packages Search List ...");
    show(spec);
}

bool TakeSelectedValue(ui::DataCombo* combo) {
    const QString value = selectedText();
    if (!combo || value.isEmpty())
        return false;
    const bool had = combo->hasChoice();
    const QString key = combo->BoundText();
    const QString text = combo->currentText();
    combo->setBoundText(value);
    // A row added since the combo's list was read (in another window, at another workstation):
    // the list is read again, so the choice lands in it.
    if (!combo->hasChoice()) {
        if (frame::LookupField* field = frame::LookupField::of(combo)) {
            field->reread();
            combo->setBoundText(value);
        }
    }
    if (combo->hasChoice())
        return true;
    // A choice the combo does not list, even so, leaves it as it was.
    if (had) {
        combo->setBoundText(key);
    } else {
        combo->clearChoice();
        combo->setEditText(text);
    }
    return false;
}

bool TakeSelectedValue(QLineEdit* box) {
    const QString value = selectedText();
    if (!box || value.isEmpty())
        return false;
    box->setText(value);
    return true;
}

void ConnectSearchList(ui::DataCombo* combo, std::function<void()> launcher, bool patientCombo,
                       std::function<void()> afterList) {
    combo->setSearchWhenTextBlank(patientCombo);
    QObject::connect(combo, &ui::DataCombo::searchRequested, combo,
                     [combo, launcher = std::move(launcher), afterList = std::move(afterList)] {
                         const QString typed = typedText(combo);
                         showFromBox(typed, launcher, suggestedEntry(combo, typed));
                         TakeSelectedValue(combo);
                         if (afterList)
                             afterList();
                     });
}

std::function<void(ui::DataCombo*)> ReportSearchList(std::function<void()> launcher, bool patientCombo) {
    return [launcher = std::move(launcher), patientCombo](ui::DataCombo* combo) {
        ConnectSearchList(combo, launcher, patientCombo);
    };
}

std::function<void(ui::DataCombo*)> ReceiptDoctorSearchList() {
    return ReportSearchList([] { ShowPartySearchByTitle({0, 1, 2}, {}, 1); });
}

void ConnectSearchList(QLineEdit* box, std::function<void()> launcher, bool enterWhenBlank,
                       std::function<void()> afterList) {
    new CodeBoxSearch(box, std::move(launcher), enterWhenBlank, std::move(afterList));
}

} // namespace search
