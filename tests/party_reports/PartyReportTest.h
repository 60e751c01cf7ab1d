#pragma once

// The fixture of the party reports: the report's letterhead, a closed 2025 session and the
// current 2026 one (working date 10-Mar-2026), rows written as the books hold them, and the
// moves a user makes in the report window `w`.
#include "ReportDriving.h"
#include "WindowTest.h"
#include "WorkingDay.h"

#include "frame/Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QPushButton>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>

#include <utility>

namespace testsupport {

// A party's ledger account: a Detail account of the assets, under 110000.
inline void insertPartyAccount(db::Connection& c, qint64 account, const QString& title) {
    c.execute(
        QStringLiteral("INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                       "ParentAccount, AccountLevel, ReadOnly, Discontinue, ThroughSystemOnly) "
                       "VALUES (?, ?, 'ASSESTS', 'Detail', 110000, 3, 0, 0, 0)"),
        {account, title});
}

class PartyReportTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        gCompanyName = QStringLiteral("City Hospital");
        gLetterHeadFooter = QStringLiteral("Main Road");
        s2025 = addSession(conn(), QStringLiteral("2025"), QDate(2025, 1, 1), QDate(2025, 12, 31),
                           false);
        day = openWorkingDay(conn(), {.date = QDate(2026, 3, 10)});
        s2026 = day.session;
    }
    void TearDown() override {
        delete w;
        WindowTest::TearDown();
    }

    qint64 insert(const char* sql, const QVariantList& values, const char* key) {
        return owner().insertReturningId(QString::fromLatin1(sql), values,
                                         QString::fromLatin1(key));
    }
    // The region North, its area Town and the area's sectors Market and Bazaar.
    void addTownSectors() {
        region = insert("INSERT INTO gen_RegionInfo (RegionTitle, Discontinue) VALUES ('North', 0)",
                        {}, "RegionID");
        area = insert(
            "INSERT INTO gen_AreaInfo (AreaTitle, RegionID, Discontinue) VALUES ('Town', ?, 0)",
            {region}, "AreaID");
        market = insert(
            "INSERT INTO gen_SectorInfo (SectorTitle, AreaID, Discontinue) VALUES ('Market', ?, 0)",
            {area}, "SectorID");
        bazaar = insert(
            "INSERT INTO gen_SectorInfo (SectorTitle, AreaID, Discontinue) VALUES ('Bazaar', ?, 0)",
            {area}, "SectorID");
    }
    void opening(qint64 session, qint64 account, double amount) {
        owner().execute(
            QStringLiteral(
                "INSERT INTO SessionBalances (SessionID, AccountNo, OpeningBal, DrAmount, "
                "CrAmount) VALUES (?, ?, ?, 0, 0)"),
            {session, account, amount});
    }
    // A voucher "JV-n" of the session and unit 1, numbered in the order written; its lines on
    // the accounts with the debit positive, the credit negative.
    qint64 voucher(const QDate& date, qint64 session,
                   const QList<std::pair<qint64, double>>& lines) {
        const qint64 v =
            insert("INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID, BusinessUnitID, "
                   "ReadOnly) VALUES (?, ?, ?, 1, 0)",
                   {date, QStringLiteral("JV-%1").arg(++voucherNumber), session}, "VoucherID");
        for (const auto& [account, amount] : lines)
            owner().execute(
                QStringLiteral("INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr) "
                               "VALUES (?, ?, ?, ?)"),
                {v, account, qAbs(amount),
                 amount >= 0 ? QStringLiteral("Dr") : QStringLiteral("Cr")});
        return v;
    }

    // The report window opened and made the active one.
    frame::ReportWindow* open(const frame::ReportSpec& spec) {
        w = openReport(spec);
        QApplication::setActiveWindow(w);
        return w;
    }
    // The rows of the report's statement, at the first.
    db::RecordSet rows() {
        const db::Statement s = w->BuildStatement();
        db::RecordSet rs = conn().query(s.sql, s.params);
        rs.moveFirst();
        return rs;
    }
    // Each row's columns joined by "|", a NULL as "-", a date as dd-MMM-yyyy, numbers without
    // trailing zeros. A window that reads its rows in pieces gives the same rows through them.
    QStringList table(const QStringList& columns) {
        const QStringList whole = tableOf(rows(), columns);
        const QVector<db::Statement> pieces = w->BuildStatementPieces();
        if (!pieces.isEmpty()) {
            QStringList pieced;
            for (const db::Statement& piece : pieces) {
                db::RecordSet rs = conn().query(piece.sql, piece.params);
                rs.moveFirst();
                pieced << tableOf(std::move(rs), columns);
            }
            EXPECT_EQ(pieced, whole) << "the rows read in " << pieces.size() << " pieces";
        }
        return whole;
    }
    static QStringList tableOf(db::RecordSet rs, const QStringList& columns) {
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (const QString& c : columns) {
                const QVariant v = rs.value(c);
                bool number = false;
                const double amount = v.toString().toDouble(&number);
                cells
                    << (v.isNull()            ? QStringLiteral("-")
                        : c.endsWith(u"Date") ? rs.date(c).toString(QStringLiteral("dd-MMM-yyyy"))
                        : number
                            ? QString::number(amount, 'f', 4).remove(QRegularExpression("\\.?0+$"))
                            : v.toString());
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    ui::DataCombo* combo(const char* name) { return named<ui::DataCombo>(w, name); }
    static void choose(ui::DataCombo* c, qint64 key) {
        c->setBoundText(key ? QString::number(key) : QString());
    }
    void tick(const char* name, bool on) { named<QAbstractButton>(w, name)->setChecked(on); }
    void period(const QDate& from, const QDate& to) {
        w->dtp_From->setValue(from);
        w->dtp_To->setValue(to);
    }
    void show() { QTest::mouseClick(w->cmd_Show, Qt::LeftButton); }
    // The report shown, written where MEDIVANE_KEEP_PDF names a folder, for a look.
    void keep(const QString& name) {
        if (const QString folder = qEnvironmentVariable("MEDIVANE_KEEP_PDF"); !folder.isEmpty())
            w->CRViewer->ReportSource().exportToPdf(folder + QStringLiteral("/rpt_") + name +
                                                    QStringLiteral(".pdf"));
    }

    WorkingDay day;
    qint64 s2025 = 0, s2026 = 0, region = 0, area = 0, market = 0, bazaar = 0;
    frame::ReportWindow* w = nullptr;
    int voucherNumber = 0;
};

} // namespace testsupport
