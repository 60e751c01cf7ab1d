#pragma once

// The receipt report windows opened on the receipt-book documents, as the menu opens them, with
// the main window behind them and the user holding the report's right.
#include "../receipts/ReceiptBookReportFixture.h"
#include "ReportDriving.h"
#include "WorkingDay.h"

#include "frame/Settings.h"
#include "platform/ui/DataCombo.h"
#include "shell/frm_Main.h"

#include <QApplication>
#include <QLineEdit>

namespace testsupport {

class ReceiptReportWindowFixture : public ReceiptBookReportFixture {
protected:
    void open(const frame::ReportSpec& spec, const char* menuKey) {
        gDailyDate = kDay2;
        gCompanyName = QStringLiteral("City Care Hospital");
        gLetterHeadFooter = QStringLiteral("Main Road");
        grantRights(conn(), {QString::fromLatin1(menuKey)}, "PRINT");
        main_ = new frm_Main;
        form_ = openReport(spec);
        form_->resize(1200, 700);
        QApplication::setActiveWindow(form_);
    }
    void TearDown() override {
        delete form_;
        delete main_;
        ReceiptBookReportFixture::TearDown();
    }
    ui::DataCombo* combo(const char* name) { return named<ui::DataCombo>(form_, name); }
    QLineEdit* box(const char* name) { return named<QLineEdit>(form_, name); }
    void choose(const char* name, const QString& text) {
        ui::DataCombo* c = combo(name);
        const int i = c->findText(text);
        ASSERT_GE(i, 0) << name << " " << text.toStdString();
        c->setFocus();
        c->setCurrentIndex(i);
    }

    frm_Main* main_ = nullptr;
    frame::ReportWindow* form_ = nullptr;
};

} // namespace testsupport
