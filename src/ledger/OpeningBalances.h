#pragma once

#include "platform/report/PrintRoutine.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

#include <initializer_list>

class QLabel;
class QObject;
class QWidget;

// What the two opening balance windows (the session grid and the one-account window) share:
// the check that opens them, the way they show and read amounts, and their print.
namespace ledger {

// The frame of an opening window: its name, caption and the main window's background picture
// `pictureKey`; returns its headline label lbl_Caption (the caller lays it out).
QLabel* SetUpOpeningWindow(QWidget* window, const QString& name, const QString& caption,
                           const QString& pictureKey, const QString& headline);
// While a window is taken down its controls outlive its own part: they signal it no more.
void DetachFromWindow(QObject* window, std::initializer_list<QObject*> controls);

// The first activation's check: a message and false when there is no accounting session or no
// account (the window then closes).
bool CheckOpeningPrerequisites();

// An amount as the opening windows show it: a plain number, without thousands separators and
// without trailing zeros ("2500.75", "-1500", "0").
QString PlainAmount(double value);

// Whether `text` is an amount a box may hold while it is typed: digits with at most one
// decimal point, and, when `allowMinus`, one minus sign in front. The empty text, "." and a lone
// "-" (the start of a number) pass.
bool IsAmountText(const QString& text, bool allowMinus);

// The date form of the printouts (15-Jul-2024).
QString ShortDate(const QDate& date);

// The list of non-zero opening balances (rpt_BalancesList) of one session, or of every session
// when `sessionId` is 0, in account number or account title order; the caller adds the date
// line, the zoom and the controls to disable.
report::PrintJob OpeningBalancesPrintJob(qint64 sessionId, bool orderByAccountNo,
                                         const QString& sessionTitle, const QString& dateLine,
                                         QWidget* parent);

} // namespace ledger
