// The keys every registered window answers the same way, opened from the real main window: one
// Alt key per target (no two controls of a window, and no control of a window in the main
// window's area and its menu bar, claim the same letter, browsing or entering), Esc closes
// every window that has a Close or Cancel button, as that button does, but the configuration
// window, where it does nothing, and Ctrl+F4 closes every window of the main window's area.
#include "Keyboard.h"
#include "ProgramFixture.h"

#include "frame/DataForm.h"
#include "platform/ui/ChildWindows.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <map>
#include <string>
#include <vector>

namespace {

// The letter a caption's single & marks, in lower case; none for a caption without one.
QChar mnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text.at(i + 1).toLower();
    }
    return {};
}

QString who(const QWidget* w, const QString& text) {
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(QLatin1String(w->metaObject()->className()), w->objectName(), text);
}

using Claims = std::map<QChar, QStringList>;

// The Alt keys the controls of the window claim as it stands: captions naming a field, buttons,
// framed groups and tab pages that are shown in the window's current mode.
void claimsOf(QWidget* form, Claims& claims) {
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(form))
            continue;
        auto claim = [&](const QString& text) {
            const QChar key = mnemonicOf(text);
            if (!key.isNull() && !claims[key].contains(who(w, text)))
                claims[key] << who(w, text);
        };
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->buddy())
                claim(label->text());
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            claim(button->text());
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            claim(group->title());
        } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                claim(tabs->tabText(i));
        }
    }
}

// What the main window claims: the menu bar's titles and the menu items an Alt key alone opens.
Claims menuClaims(QWidget* main) {
    Claims claims;
    for (QMenuBar* bar : main->findChildren<QMenuBar*>())
        for (QAction* a : bar->actions())
            if (const QChar key = mnemonicOf(a->text()); !key.isNull() && a->isVisible())
                claims[key] << QStringLiteral("the menu \"%1\"").arg(a->text());
    for (QAction* a : main->findChildren<QAction*>()) {
        if (!a->isEnabled())
            continue;
        for (const QKeySequence& k : a->shortcuts()) {
            const QKeyCombination c = k[0];
            if (k.count() == 1 && c.keyboardModifiers() == Qt::AltModifier &&
                c.key() >= Qt::Key_A && c.key() <= Qt::Key_Z)
                claims[QChar(u'a' + (c.key() - Qt::Key_A))]
                    << QStringLiteral("the menu item \"%1\"").arg(a->text());
        }
    }
    return claims;
}

class WindowKeys : public testsupport::ProgramTest,
                   public ::testing::WithParamInterface<std::string> {
protected:
    QString name() const { return QString::fromStdString(GetParam()); }

    QPointer<QWidget> open() {
        testsupport::allowOpening(name());
        QPointer<QWidget> window = main_->ShowChildWindow(name());
        settle();
        EXPECT_TRUE(window && window->isVisible())
            << "the window did not open; messages: "
            << messages().texts().join(QStringLiteral(" | ")).toStdString();
        return window;
    }
};

// Where two captions claim one letter, Alt+letter reaches neither (Qt only reports the
// ambiguity): every control the user reaches by Alt must hold its letter alone.
TEST_P(WindowKeys, EachAltKeyHasOneTarget) {
    QPointer<QWidget> window = open();
    ASSERT_TRUE(window);
    // A window of its own (outside the main window's area, the main window disabled meanwhile)
    // shares no key with the menu bar.
    const Claims menu = ui::childFrame(window) ? menuClaims(main_) : Claims{};
    QStringList twice;
    auto check = [&](const QString& mode) {
        Claims claims = menu;
        claimsOf(window, claims);
        for (const auto& [key, owners] : claims)
            if (owners.size() > 1)
                twice << QStringLiteral("%1: Alt+%2 by %3")
                             .arg(mode, key.toUpper(), owners.join(QStringLiteral(", ")));
    };
    check(QStringLiteral("browsing"));
    auto* form = qobject_cast<DataForm*>(window.data());
    if (form && form->cmd_New->isEnabled() && form->cmd_New->isVisible()) {
        messages().answerYes();
        form->cmd_New->click();
        settle();
        if (window && form->FormMode() != DataForm::ModeBrowse) {
            check(QStringLiteral("entering"));
            messages().answerYes();
            form->cmd_Close->click();
            settle();
        }
    }
    EXPECT_TRUE(twice.isEmpty()) << name().toStdString() << ":\n  "
                                 << twice.join(QStringLiteral("\n  ")).toStdString();
}

TEST_P(WindowKeys, EscClosesAWindowWithACloseButton) {
    QPointer<QWidget> window = open();
    ASSERT_TRUE(window);
    if (!ui::closeButtonOf(window))
        GTEST_SKIP() << "no Close or Cancel button";
    if (!ui::closesOnEscape(window))
        GTEST_SKIP() << "Esc does nothing in this window (its own test)";
    QWidget* to = QApplication::focusWidget();
    if (!to || !window->isAncestorOf(to))
        to = window;
    testsupport::keyClick(to, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(!window || !window->isVisible())
        << name().toStdString() << " stays open after Esc, the focus on "
        << (to ? to->objectName().toStdString() : std::string("nothing"));
}

// Ctrl+F4 closes the window in the main window's area that holds the focus, whatever control of
// it holds it (a tree, a report's pages), as its frame's own Close does.
TEST_P(WindowKeys, CtrlF4ClosesTheWindowInTheArea) {
    QPointer<QWidget> window = open();
    ASSERT_TRUE(window);
    if (!ui::childFrame(window))
        GTEST_SKIP() << "a window of its own, outside the main window's area";
    QWidget* to = QApplication::focusWidget();
    if (!to || !window->isAncestorOf(to))
        to = window;
    testsupport::keyClick(to, Qt::Key_F4, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(!window || !window->isVisible())
        << name().toStdString() << " stays open after Ctrl+F4, the focus on "
        << (to ? to->objectName().toStdString() : std::string("nothing"));
}

// In the configuration window Esc does nothing: its Cancel drops every setting not yet
// applied without a question, so a key pressed by habit must not close it.
class ConfigurationKeys : public testsupport::ProgramTest {};

TEST_F(ConfigurationKeys, EscLeavesTheConfigurationWindowOpenWithWhatWasTyped) {
    const QString name = QStringLiteral("frm_ApplicationConfiguration");
    testsupport::allowOpening(name);
    QPointer<QWidget> window = main_->ShowChildWindow(name);
    settle();
    ASSERT_TRUE(window && window->isVisible())
        << messages().texts().join(QStringLiteral(" | ")).toStdString();
    auto* prefix = window->findChild<QLineEdit*>(QStringLiteral("txt_CompanyPrefix"));
    auto* apply = window->findChild<QPushButton*>(QStringLiteral("cmd_Apply"));
    ASSERT_TRUE(prefix && apply);
    prefix->setFocus();
    testsupport::keyClicks(prefix, QStringLiteral("MV"));
    ASSERT_TRUE(apply->isEnabled());
    for (QWidget* to : {static_cast<QWidget*>(prefix), window.data()}) {
        testsupport::keyClick(to, Qt::Key_Escape);
        settle();
        ASSERT_TRUE(window && window->isVisible()) << "Esc closed the window";
    }
    EXPECT_TRUE(prefix->text().endsWith(QStringLiteral("MV")));
    EXPECT_TRUE(apply->isEnabled());
    EXPECT_TRUE(messages().texts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Program, WindowKeys, ::testing::ValuesIn(testsupport::programWindows()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

} // namespace
