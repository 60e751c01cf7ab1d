#include "frame/Settings.h"

#include "frame/DocumentPosting.h"
#include "frame/SharedLookups.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Rights.h"
#include "platform/registry/Registry.h"
#include "platform/ui/MessageBox.h"

#include <cmath>

#define MEDIVANE_DEFINE_SETTING(type, name, ...) type name{};
MEDIVANE_APPCONFIG_SETTINGS(MEDIVANE_DEFINE_SETTING)
MEDIVANE_OTHER_SETTINGS(MEDIVANE_DEFINE_SETTING)
#undef MEDIVANE_DEFINE_SETTING

namespace {

// A copy of every global: a load fills a copy and replaces the globals only when it succeeded.
struct Snapshot {
#define MEDIVANE_SNAPSHOT_FIELD(type, name, ...) type name;
    MEDIVANE_APPCONFIG_SETTINGS(MEDIVANE_SNAPSHOT_FIELD)
    MEDIVANE_OTHER_SETTINGS(MEDIVANE_SNAPSHOT_FIELD)
#undef MEDIVANE_SNAPSHOT_FIELD

    static Snapshot current() {
        Snapshot s;
#define MEDIVANE_SNAPSHOT_TAKE(type, name, ...) s.name = ::name;
        MEDIVANE_APPCONFIG_SETTINGS(MEDIVANE_SNAPSHOT_TAKE)
        MEDIVANE_OTHER_SETTINGS(MEDIVANE_SNAPSHOT_TAKE)
#undef MEDIVANE_SNAPSHOT_TAKE
        return s;
    }

    void apply() const {
#define MEDIVANE_SNAPSHOT_GIVE(type, name, ...) ::name = name;
        MEDIVANE_APPCONFIG_SETTINGS(MEDIVANE_SNAPSHOT_GIVE)
        MEDIVANE_OTHER_SETTINGS(MEDIVANE_SNAPSHOT_GIVE)
#undef MEDIVANE_SNAPSHOT_GIVE
    }
};

// The company name and footer printed while the company profile has no row.
const char* const kDefaultCompanyName = "Medivane Hospital";
const char* const kDefaultLetterHeadFooter = "";

// Conversions of a non-NULL column to its global's type. Whole numbers are rounded with halves
// to the even number.
void take(double& g, const QVariant& v) {
    g = v.toDouble();
}
void take(bool& g, const QVariant& v) {
    if (v.metaType().id() == QMetaType::Bool)
        g = v.toBool();
    else
        g = v.toDouble() != 0.0;
}
void take(int& g, const QVariant& v) {
    g = static_cast<int>(db::roundWhole(v.toDouble()));
}
void take(qint64& g, const QVariant& v) {
    g = static_cast<qint64>(db::roundWhole(v.toDouble()));
}
void take(QString& g, const QVariant& v) {
    g = v.toString();
}
void take(QDate& g, const QVariant& v) {
    g = db::toDate(v);
}
// The receipt type list: whole numbers separated by commas; anything else gives no key at all,
// so the text can never reach a statement.
void take(QList<qint64>& g, const QVariant& v) {
    g = ParseIdList(v.toString());
}

// A NULL column of the settings row is an emptied setting: a text becomes the empty text (an
// empty receipt type list: no receipt type), an account number, key, flag or number its default,
// so the emptied value holds at once and does not depend on what an earlier load left behind.
template <typename T> T emptiedValue(const T& noRow) {
    return noRow;
}
QString emptiedValue(const QString&) {
    return QString();
}
QList<qint64> emptiedValue(const QList<qint64>&) {
    return {};
}

template <typename T>
void takeOrEmptied(T& g, const db::RecordSet& rs, const char* column, const T& noRow) {
    const QVariant v = rs.value(QLatin1String(column));
    if (v.isNull())
        g = emptiedValue(noRow);
    else
        take(g, v);
}

template <typename T> void takeUnlessNull(T& g, const db::RecordSet& rs, const char* column) {
    const QVariant v = rs.value(QLatin1String(column));
    if (!v.isNull())
        take(g, v);
}

// A workstation option holding a whole number; `missing` when it is absent or not a number.
int option(const char* name, int missing) {
    bool ok = false;
    const int value = registry::GetSetting(QLatin1String(name)).toString().trimmed().toInt(&ok);
    return ok ? value : missing;
}

void load(db::Connection& c, Snapshot& s) {
    // 1. Workstation options.
    s.gShowMyToolBar = option("ShowMyToolBar", 0);
    s.gShowDrPercentage = option("ShowDrPercentage", 0);
    s.gMyBusinessUnitID = option("MyDefaultBSUnitID", 1);

    // 2. The settings row.
    {
        const db::RecordSet rs = c.query(settingsRow);
        if (rs.isEmpty()) {
#define MEDIVANE_SETTING_DEFAULT(type, name, column, noRow) s.name = noRow;
            MEDIVANE_APPCONFIG_SETTINGS(MEDIVANE_SETTING_DEFAULT)
#undef MEDIVANE_SETTING_DEFAULT
        } else {
#define MEDIVANE_SETTING_COLUMN(type, name, column, noRow)                                         \
    takeOrEmptied<type>(s.name, rs, column, noRow);
            MEDIVANE_APPCONFIG_SETTINGS(MEDIVANE_SETTING_COLUMN)
#undef MEDIVANE_SETTING_COLUMN
        }
    }

    const QDate today = QDate::currentDate();

    // 3. The current session.
    {
        const db::RecordSet rs = c.query(QStringLiteral(
            "SELECT SessionID, SessionTitle, SessionFrom, SessionTo FROM SessionInfo "
            "WHERE CurrentSession = 1 ORDER BY SessionID"));
        if (rs.isEmpty()) {
            s.gCurrentSessionID = 1;
            s.gSessionTitle = QStringLiteral("%1 - %2").arg(today.year()).arg(today.year() + 1);
            s.gSessionFrom = today;
            s.gSessionTo = today;
        } else {
            takeUnlessNull(s.gCurrentSessionID, rs, "SessionID");
            takeUnlessNull(s.gSessionTitle, rs, "SessionTitle");
            takeUnlessNull(s.gSessionFrom, rs, "SessionFrom");
            takeUnlessNull(s.gSessionTo, rs, "SessionTo");
        }
    }

    // 4. The first working date: the earliest voucher date.
    {
        const QVariant first =
            c.scalar(QStringLiteral("SELECT MIN(VoucherDate) AS FirstWorkingDate FROM Voucher"));
        s.gFirstWorkingDate = first.isNull() ? today : db::toDate(first);
    }

    // 5. The working date is the server's date, not the workstation's.
    {
        const db::Dialect dialect(c);
        const QVariant serverDate =
            c.scalar(QStringLiteral("SELECT %1 AS DailyDate").arg(dialect.currentDate()));
        s.gDailyDate = db::toDate(serverDate);
    }

    // 6. The company profile.
    {
        const db::RecordSet rs = c.query(QStringLiteral(
            "SELECT CompanyName, LetterHeadFooter FROM CompanyInfo ORDER BY CompanyInfoID"));
        if (rs.isEmpty()) {
            s.gCompanyName = QString::fromLatin1(kDefaultCompanyName);
            s.gLetterHeadFooter = QString::fromLatin1(kDefaultLetterHeadFooter);
        } else {
            takeUnlessNull(s.gCompanyName, rs, "CompanyName");
            takeUnlessNull(s.gLetterHeadFooter, rs, "LetterHeadFooter");
        }
    }

    // 7. The cash party's account.
    {
        const db::RecordSet rs =
            c.query(QStringLiteral("SELECT AccountNo FROM gen_PartiesInfo WHERE PartyID = ?"),
                    {s.gCashPartyID});
        if (rs.isEmpty())
            s.gCashPartyAccountNo = 0;
        else
            takeUnlessNull(s.gCashPartyAccountNo, rs, "AccountNo");
    }

    // 8. The workstation's business unit, each missing value standing in for by the
    //    system-wide one.
    {
        const db::RecordSet rs =
            c.query(QStringLiteral("SELECT CashPartyID, CashPartyAccount, CashAccount "
                                   "FROM gen_BusinessUnitsInfo WHERE BusinessUnitID = ?"),
                    {s.gMyBusinessUnitID});
        s.gMyCashPartyID = s.gCashPartyID;
        s.gMyCashPartyAccount = s.gCashPartyAccountNo;
        s.gMyCashAccount = s.gCashAccount;
        if (!rs.isEmpty()) {
            takeUnlessNull(s.gMyCashPartyID, rs, "CashPartyID");
            takeUnlessNull(s.gMyCashPartyAccount, rs, "CashPartyAccount");
            takeUnlessNull(s.gMyCashAccount, rs, "CashAccount");
        }
    }
}

} // namespace

QString LoadApplicationSettingsQuietly() {
    Snapshot s = Snapshot::current();
    try {
        load(db::current(), s);
    } catch (const db::DbError& e) {
        return QStringLiteral("The settings could not be loaded: %1").arg(e.message());
    }
    s.apply();
    return {};
}

bool LoadApplicationSettings() {
    const QString failure = LoadApplicationSettingsQuietly();
    if (failure.isEmpty())
        return true;
    ui::msgCritical(failure);
    return false;
}

namespace {

// The posting accounts are the settings kept as doubles, the others no accounts: whether the
// stored row holds one that the loaded settings lack.
struct SettingSetSince {
    const db::RecordSet& rs;
    bool since = false;
    void operator()(double loaded, const char* column) {
        const QVariant stored = rs.value(QLatin1String(column));
        if (std::llround(loaded) == 0 && !stored.isNull() && std::llround(stored.toDouble()) != 0)
            since = true;
    }
    template <typename T> void operator()(const T&, const char*) {}
};

// Whether the stored settings hold a posting account that the loaded ones lack: set at another
// workstation after this one loaded its settings. Read on the program's connection, inside the
// caller's transaction where there is one.
bool AccountSetSinceLoaded() {
    db::Connection* c = db::gConnection;
    if (!c || !c->isOpen())
        return false;
    try {
        const db::RecordSet rs = c->query(settingsRow);
        if (rs.isEmpty())
            return false;
        SettingSetSince check{rs};
#define MEDIVANE_CHECK_ACCOUNT(type, name, column, ...) check(::name, column);
        MEDIVANE_APPCONFIG_SETTINGS(MEDIVANE_CHECK_ACCOUNT)
#undef MEDIVANE_CHECK_ACCOUNT
        const bool since = check.since;
        return since;
    } catch (const db::DbError&) {
        return false;
    }
}

} // namespace

QString ConfiguredAccountMissing(const QString& text) {
    if (AccountSetSinceLoaded())
        return text + QStringLiteral(
                          "\nIt Was Set At Another Workstation After This One Loaded Its "
                          "Settings: Log Off (General > Log Off, Ctrl+L), Log On Again And Save "
                          "Again.");
    // Without a connection (nobody logged on) there are no rights to read: where it is set.
    const bool connected = db::gConnection && db::gConnection->isOpen();
    const bool mayEdit = !connected || GetFormRights(QStringLiteral("mnuUtilApplications"),
                                                     login::LoginManager::instance().UserCode())
                                           .contains(QLatin1String("EDIT"), Qt::CaseInsensitive);
    return text +
           (mayEdit ? QStringLiteral("\nSet It In Utilities > Application Configuration > Accounts "
                                     "Configuration.")
                    : QStringLiteral("\nAsk A User With The Right To Edit Utilities > "
                                     "Application Configuration To Set It In Accounts "
                                     "Configuration."));
}
