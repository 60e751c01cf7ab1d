#pragma once

#include <QWidget>

class QFileDialog;
class QLabel;
class QLineEdit;
class QPixmap;
class QPushButton;

// The hospital's own letter-head: its name, contact person, report footer, logo and report
// header picture, kept in the one row of CompanyInfo and edited in place (Edit, then Save).
class frmCompanyInfo : public QWidget {
    Q_OBJECT
public:
    explicit frmCompanyInfo(QWidget* parent = nullptr);
    ~frmCompanyInfo() override;

    QLabel* lbl_Caption = nullptr;
    QLineEdit* txt_CompanyName = nullptr;
    QLineEdit* txt_ReportFooter = nullptr;
    QLineEdit* txt_ContactPerson = nullptr;
    QLabel* Pic_Logo = nullptr;
    QPushButton* cmd_BrowseLogo = nullptr;
    QLabel* Pic_Header = nullptr;
    QPushButton* cmd_BrowseHeader = nullptr;
    QFileDialog* cd2 = nullptr;
    QFileDialog* cd3 = nullptr;
    QPushButton* cmd_New = nullptr;
    QPushButton* cmd_Edit = nullptr;
    QPushButton* cmd_Close = nullptr;

    // The picture file each dialog holds for the next save; empty when none was taken.
    QString chosenLogoFile() const { return logo_.file; }
    QString chosenHeaderFile() const { return header_.file; }

    void Edit();
    void Save();
    void BrowseLogo();
    void BrowseHeader();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // One picture of the profile: its column, box, dialog and the file chosen for the next
    // save.
    struct Picture {
        const char* column = nullptr;
        QLabel* box = nullptr;
        QFileDialog* dialog = nullptr;
        QString file;
    };

    void OpenCompanyRecordset();
    void ShowCompanyInfo();
    void EnableCompanyFields(bool enabled);
    bool ValidateCompanyInfo();
    void choosePicture(Picture& picture);
    void showPicture(Picture& picture, const QPixmap& pixmap);
    QFileDialog* makeDialog(const char* name);

    Picture logo_;
    Picture header_;
    bool loaded_ = false;
    bool hasRow_ = false;
    qint64 rowId_ = 0;
};
