// The look-up catalogue's fields on their own: a dependent list follows its parent's choice, a
// refill keeps the choice while its row is still listed and starts over when it is gone, only a
// changed choice is signalled, and a declared look-up opens its entry's search list on F1.
#include "Keyboard.h"
#include "TestDatabase.h"

#include "frame/FieldDeclaration.h"
#include "frame/LookupCatalogue.h"
#include "platform/searchlist/SearchListDialog.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QStringList items(const ui::DataCombo* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

class LookupCatalogue : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        north = add(
            QStringLiteral("INSERT INTO gen_AreaInfo (AreaTitle, RegionID) VALUES ('North', 1)"),
            "AreaID");
        south = add(
            QStringLiteral("INSERT INTO gen_AreaInfo (AreaTitle, RegionID) VALUES ('South', 1)"),
            "AreaID");
        hills = sector(QStringLiteral("Hills"), north);
        lakes = sector(QStringLiteral("Lakes"), north);
        coast = sector(QStringLiteral("Coast"), south);
    }
    qint64 add(const QString& sql, const char* key) {
        return conn().insertReturningId(sql, {}, QLatin1String(key));
    }
    qint64 sector(const QString& title, qint64 area) {
        return conn().insertReturningId(
            QStringLiteral("INSERT INTO gen_SectorInfo (SectorTitle, AreaID) VALUES (?, ?)"),
            {title, area}, QStringLiteral("SectorID"));
    }
    // Only the areas and sectors the test made (the delivered ones are left out by their keys).
    QStringList sectorsOf(const ui::DataCombo* combo) {
        QStringList mine;
        for (const QString& t : items(combo))
            if (QStringList{"Hills", "Lakes", "Coast", "Dunes"}.contains(t))
                mine << t;
        return mine;
    }

    qint64 north = 0, south = 0, hills = 0, lakes = 0, coast = 0;
};

TEST_F(LookupCatalogue, ADependentListFollowsItsParentAndARefillKeepsAChoiceStillListed) {
    QWidget window;
    auto* area = new ui::DataCombo(&window);
    auto* sectors = new ui::DataCombo(&window);
    frame::LookupField::bind(area, {.entry = frame::Lookup::Areas})
        ->startWith(frame::LookupField::Start::Nothing);
    frame::LookupField::bind(sectors, {.entry = frame::Lookup::Sectors})
        ->follows(area, QStringLiteral("AreaID"));
    frame::LookupField::fillAll(&window);
    EXPECT_FALSE(area->hasChoice());
    // No area: every sector, the first by title chosen.
    EXPECT_EQ(sectorsOf(sectors), (QStringList{"Coast", "Hills", "Lakes"}));

    area->setBoundText(QString::number(north));
    EXPECT_EQ(sectorsOf(sectors), (QStringList{"Hills", "Lakes"}));
    EXPECT_EQ(sectors->count(), 2);
    EXPECT_EQ(sectors->currentText(), QStringLiteral("Hills"));
    sectors->setBoundText(QString::number(lakes));

    // Rows added elsewhere: a refill offers them and keeps the choice, without a change signalled.
    const qint64 dunes = sector(QStringLiteral("Dunes"), north);
    QSignalSpy changes(sectors, &ui::DataCombo::choiceChanged);
    EXPECT_FALSE(frame::LookupField::of(sectors)->refill());
    EXPECT_EQ(sectorsOf(sectors), (QStringList{"Dunes", "Hills", "Lakes"}));
    EXPECT_EQ(sectors->BoundText(), QString::number(lakes));
    EXPECT_EQ(changes.count(), 0);

    // The row chosen gone (discontinued): the list starts over with its first row, once signalled.
    conn().execute(QStringLiteral("UPDATE gen_SectorInfo SET Discontinue = 1 WHERE SectorID = ?"),
                   {lakes});
    EXPECT_TRUE(frame::LookupField::of(sectors)->refill());
    EXPECT_EQ(sectors->BoundText(), QString::number(dunes));
    EXPECT_EQ(changes.count(), 1);

    // Another area: its sectors only.
    area->setBoundText(QString::number(south));
    EXPECT_EQ(sectorsOf(sectors), QStringList{"Coast"});
    EXPECT_EQ(sectors->BoundText(), QString::number(coast));
}

TEST_F(LookupCatalogue, AReportsParentClearsTheChoiceAndANameBoxKeepsItsTypedName) {
    QWidget window;
    auto* area = new ui::DataCombo(&window);
    auto* sectors = new ui::DataCombo(&window);
    auto* patient = new ui::DataCombo(&window);
    patient->setFreeText(true);
    frame::LookupField::bind(area, {.entry = frame::Lookup::Areas});
    frame::LookupField::bind(sectors, {.entry = frame::Lookup::Sectors})
        ->startWith(frame::LookupField::Start::Nothing)
        .clearsOnParentChange()
        .follows(area, QStringLiteral("AreaID"), false);
    frame::LookupField::bind(patient, {.entry = frame::Lookup::Patients});
    frame::LookupField::fillAll(&window);
    EXPECT_FALSE(sectors->hasChoice());
    area->setBoundText(QString::number(north));
    sectors->setBoundText(QString::number(hills));
    area->setBoundText(QString::number(south));
    EXPECT_FALSE(sectors->hasChoice());
    EXPECT_EQ(sectorsOf(sectors), QStringList{"Coast"});
    // Cleared, the parent leaves the list as the last one chosen made it.
    area->clearChoice();
    EXPECT_EQ(sectorsOf(sectors), QStringList{"Coast"});

    // A new patient's name typed into the name box survives the refill of the list, and so does
    // a chosen patient's name being corrected.
    patient->setEditText(QStringLiteral("Someone New"));
    frame::LookupField::refillAll(&window);
    EXPECT_FALSE(patient->hasChoice());
    EXPECT_EQ(patient->currentText(), QStringLiteral("Someone New"));
    conn().execute(QStringLiteral(
        "INSERT INTO gen_PatientsInfo (PatientID, PatientName) VALUES (5, 'Amna Bibi')"));
    frame::LookupField::refillAll(&window);
    patient->setBoundText(QStringLiteral("5"));
    patient->setEditText(QStringLiteral("Amina Bibi"));
    frame::LookupField::refillAll(&window);
    EXPECT_EQ(patient->BoundText(), QStringLiteral("5"));
    EXPECT_EQ(patient->currentText(), QStringLiteral("Amina Bibi"));
    // The stored "no patient" row is never offered.
    EXPECT_LT(patient->findData(1), 0);
}

TEST_F(LookupCatalogue, ADeclaredLookupOpensItsEntrysListNarrowedByTheLookupItFollows) {
    const char* party = "INSERT INTO gen_PartiesInfo (PartyCode, PartyTitle, AreaID, SectorID, "
                        "PartyTypeID, ShowIn, "
                        "Discontinue) VALUES (?, ?, ?, ?, 1, ?, 0)";
    conn().execute(QLatin1String(party), {990001, "Hills Clinic", north, hills, 0});
    conn().execute(QLatin1String(party), {990002, "Coast Clinic", south, coast, 2});
    // A party of no side is left out of the lists of every side.
    conn().execute(QLatin1String(party), {990003, "Sideless Clinic", north, hills, QVariant()});

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    ui::DataCombo* sector = nullptr;
    ui::DataCombo* doctor = nullptr;
    ui::DataCombo* unlisted = nullptr;
    frame::DeclaredFields fields;
    using frame::Input;
    fields.declare(&window, {{.input = Input::Lookup,
                              .name = "dbc_Sector",
                              .into = &sector,
                              .lookup = {.entry = frame::Lookup::Sectors},
                              .start = frame::LookupField::Start::Nothing},
                             {.input = Input::Lookup,
                              .name = "dbc_Party",
                              .into = &doctor,
                              .lookup = {.entry = frame::Lookup::Parties,
                                         .listWhere = {frame::partiesOfEverySide()},
                                         .listFollows = {.control = QStringLiteral("dbc_Sector"),
                                                         .column = QStringLiteral("SectorID")}}},
                             {.input = Input::Lookup,
                              .name = "dbc_Other",
                              .into = &unlisted,
                              .lookup = {.entry = frame::Lookup::Parties, .listed = false}}});
    for (QWidget* w : std::initializer_list<QWidget*>{sector, doctor, unlisted})
        layout->addWidget(w);
    frame::LookupField::fillAll(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Each list shown: its caption and the titles it offers (the test's own); it chooses `pick`.
    int shown = 0;
    QString caption;
    QStringList offered;
    const auto answer = [&](const QString& pick) {
        return [&, pick](QDialog& d) {
            auto& list = dynamic_cast<searchlist::SearchListDialog&>(d);
            ++shown;
            caption = list.windowTitle();
            offered.clear();
            int chosen = -1;
            for (int r = 0; r < list.visibleRows(); ++r) {
                const QString title = list.fieldValue(r, QStringLiteral("PartyTitle")).toString();
                if (title.endsWith(QLatin1String(" Clinic")))
                    offered << title;
                if (title == pick)
                    chosen = r;
            }
            if (chosen < 0)
                return int(QDialog::Rejected);
            list.setCurrentRow(chosen);
            testsupport::keyClick(list.searchBox(), Qt::Key_Return);
            return list.result();
        };
    };
    {
        ui::ScopedModalHandler handler(answer(QStringLiteral("Coast Clinic")));
        testsupport::keyClick(doctor, Qt::Key_F1);
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(caption, QStringLiteral("Parties Search List ..."));
    EXPECT_EQ(offered, (QStringList{"Coast Clinic", "Hills Clinic"}));
    EXPECT_EQ(doctor->currentText(), QStringLiteral("Coast Clinic"));

    // The sector chosen narrows the list at the next opening.
    sector->setBoundText(QString::number(hills));
    {
        ui::ScopedModalHandler handler(answer(QString()));
        testsupport::keyClick(doctor, Qt::Key_F1);
    }
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(offered, QStringList{"Hills Clinic"});
    EXPECT_EQ(doctor->currentText(), QStringLiteral("Coast Clinic"));

    // An entry without a list, and a look-up that is not listed, open none.
    {
        ui::ScopedModalHandler handler(answer(QString()));
        testsupport::keyClick(sector, Qt::Key_F1);
        testsupport::keyClick(unlisted, Qt::Key_F1);
    }
    EXPECT_EQ(shown, 2);
}

} // namespace
