#pragma once

#include "search/frm_SearchWindowPatients.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

// Search pressed in a lab window: the lab tests list of the patients' search window it opened,
// with its bookings shown; nullptr when none opened.
inline search::frm_SearchWindowPatients* openLabTestsList(QPushButton* searchButton) {
    QTest::mouseClick(searchButton, Qt::LeftButton);
    search::frm_SearchWindowPatients* w = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<search::frm_SearchWindowPatients*>(top); s && s->isVisible())
            w = s;
    if (!w)
        return nullptr;
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Search Window - Lab Tests"));
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmd_Show")), Qt::LeftButton);
    return w;
}
