#pragma once

#include <QFont>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>

namespace db {
class Connection;
}

namespace searchlist {

// One column of a search list: a field of the query, its caption and its width in twips
// (0: the column is in the rows but not shown).
struct SearchColumn {
    QString field;
    QString caption;
    int width = 0;
};

// Everything one showing of a search list needs.
struct SearchListConfig {
    db::Connection* connection = nullptr;
    QString sql;
    QVariantList params;
    QVector<SearchColumn> columns;
    QString returnField;
    QString searchField;
    QString sortField;
    int searchMode = 2;
    QString caption;
    int heightTwips = 10500;
    int widthTwips = 14750;
    QFont font;
    // What the search box starts with: the rows shown are those it lets through already.
    QString searchText;
    // The row current at the start among them: the one whose search field is this text (the
    // entry the box the list is opened from suggested), else the first that starts with it.
    QString startChoice;
};

// The modal pick list that serves the whole program: given a connection, a query, its columns,
// the search, return and sort fields, a caption and a size, it lists the rows, filters them as
// the user types (search mode 2: the typed text anywhere in the search field, without regard to
// case; any other mode: from the start of the field), and offers the return field of the row the
// user chose as SelectedValue. Arrow keys move in the list, Enter or a double-click chooses,
// Esc closes without a choice. The list is shown through ui::execModal, so tests answer it.
class SearchList {
public:
    SearchList();

    void setActiveConnection(db::Connection* connection) { config_.connection = connection; }
    QFont& ListFont() { return config_.font; }
    void setListCaption(const QString& caption) { config_.caption = caption; }
    void setListHeight(int twips) { config_.heightTwips = twips; }
    void setListWidth(int twips) { config_.widthTwips = twips; }
    // The query whose rows the list shows, with the values its placeholders take. Setting it
    // starts a new list: the columns added before are dropped.
    void setListSQL(const QString& sql, const QVariantList& params = {});
    void AddColumn(const QString& field, const QString& caption, int width);
    void setReturnField(const QString& field) { config_.returnField = field; }
    void setSearchField(const QString& field) { config_.searchField = field; }
    void setSortField(const QString& field) { config_.sortField = field; }
    void setSearchMode(int mode) { config_.searchMode = mode; }
    // The text the next list starts with in its search box (what the user typed in the box the
    // list is opened from), its rows already filtered by it. ShowList uses it once: the list
    // after it starts empty unless it is given again.
    void setStartText(const QString& text) { config_.searchText = text; }
    // The entry the box suggested for that text: the row of the next list that is current at
    // the start (used once, as the start text).
    void setStartChoice(const QString& text) { config_.startChoice = text; }

    // Shows the list modally and returns when the user has chosen a row or closed the list.
    // SelectedValue is emptied first, so a list closed without a choice leaves it empty. A
    // query that fails is reported in a message box and the list is not shown.
    void ShowList();

    // The return field of the row chosen in the last list; an empty value (an empty text, 0
    // as a number) when nothing was chosen or no list has been shown yet.
    QVariant SelectedValue() const { return selected_; }

    const SearchListConfig& config() const { return config_; }

private:
    SearchListConfig config_;
    QVariant selected_;
};

} // namespace searchlist
