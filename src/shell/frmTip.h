#pragma once

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

// "Tip of the Day": one line of "TIPOFDAY.TXT" in the application folder at a time, chosen at
// random.
class frmTip : public QWidget {
    Q_OBJECT
public:
    explicit frmTip(QWidget* parent = nullptr);

    QCheckBox* chkLoadTipsAtStartup = nullptr;
    QPushButton* cmdNextTip = nullptr;
    QPushButton* cmdOK = nullptr;
    QLabel* lblTipText = nullptr;

    // Reads the tips, one per line, and shows one; false when the name is empty or there is no
    // such file.
    bool LoadTips(const QString& fileName);
    // Shows the current tip; nothing changes while there is none.
    void DisplayCurrentTip();

    const QStringList& tips() const { return tips_; }
    int currentTip() const { return currentTip_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void chooseTip();

    QStringList tips_;
    int currentTip_ = 0;
};
