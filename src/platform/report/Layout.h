#pragma once

#include <QHash>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <memory>
#include <stdexcept>

namespace report {

// A fault of a layout file, or a layout that does not fit the rows it is given.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message);
    const QString& message() const { return message_; }

private:
    QString message_;
};

// All lengths of a parsed layout are in twips (1/1440 inch), the unit of the system's margins;
// the layout files give millimetres.
constexpr double kTwipsPerMm = 1440.0 / 25.4;

// A partial font: the fields that are set override the enclosing font.
struct FontSpec {
    QString family;
    double size = 0; // points; 0: inherit
    int bold = -1;   // -1: inherit, 0/1
    int italic = -1;
    int underline = -1;

    FontSpec over(const FontSpec& base) const; // this spec applied on top of `base`
};

enum class Align { Left, Center, Right };

enum class FormatKind { Text, Amount, Number, Integer, Date, DateTime };

// How a value is written: amounts with 2 decimals and thousands separators, numbers with a
// fixed or parameter-given count of decimals, dates dd-MMM-yyyy.
struct FormatSpec {
    FormatKind kind = FormatKind::Text;
    int decimals = 2;
    int decimalsParam = 0; // > 0: the decimals come from this parameter position
    bool thousands = true;
    bool blankZero = false;
    // A balance: its amount without sign, then " Dr" above 0 and " Cr" below (a ledger's side).
    bool drCr = false;
    // A number printed with at least its decimals and every further decimal its value holds, to
    // the four stored: a quantity is never rounded away (0.5 at 0 decimals prints "0.5").
    bool allDecimals = false;
};

// A piece of text with placeholders ({title}, {param:N}, {field:Name}, {sum:Name}, {count},
// {first:Name}, {last:Name}, {end:Name}, {page}, {pages}), each optionally with "|format".
struct Template {
    enum class Kind { Literal, Title, Param, Field, Sum, Count, First, Last, End, Page, Pages };
    struct Segment {
        Kind kind = Kind::Literal;
        QString text; // literal text, or the field / column name
        int position = 0;
        bool hasFormat = false;
        FormatSpec format;
    };
    QVector<Segment> segments;
    bool usesPageNumbers = false;

    bool isEmpty() const { return segments.isEmpty(); }
    static Template parse(const QString& text); // throws ReportError
};

struct Cell {
    Template text;
    QString column; // align to this detail column
    double x = -1;  // twips from the left margin; -1: from the column or 0
    double width = -1;
    bool alignSet = false;
    Align align = Align::Left;
    bool formatSet = false;      // from the column or the cell's own keys
    bool formatExplicit = false; // the cell's own keys
    FormatSpec format;
    FontSpec font;
    bool wrap = false;
    // A cell printed only while parameter `onlyWhereParam` (1-based) reads `onlyWhereValue`.
    int onlyWhereParam = 0;
    QString onlyWhereValue;
};

// One line of a band: text cells, a vertical space, or a placed subreport.
struct Line {
    enum class Kind { Text, Space, Subreport };
    Kind kind = Kind::Text;
    QVector<Cell> cells;
    FontSpec font;
    bool ruleAbove = false;
    bool ruleBelow = false;
    double space = 0;  // Space: its height
    QString subreport; // Subreport: its name
    // A line of some callers of a shared layout only: it takes no room when the rows lack this
    // column (a balance line the rows of other callers do not carry); withoutField: when they
    // have it (the line another caller's own replaces).
    QString withField;
    QString withoutField;
};

struct RunningSpec {
    QStringList add;
    QStringList subtract;
    Template start;       // the opening value, e.g. "{param:4}"
    QString resetOnGroup; // the group field whose change starts the balance again
    // The side the balance is kept from, e.g. "{param:6}": a value below 0 takes the `add`
    // fields off and adds the `subtract` ones (a ledger kept from its other side); anything
    // else, or nothing, the other way round.
    Template side;
    // Started again on every row: the row's own figure (its `add` fields less its `subtract`
    // ones), where a row's columns repeat figures that must not run on, or a list of balances
    // shows each row's closing balance.
    bool eachRow = false;
    // 1: only a balance above 0 shows (the debit side of a balance split in two columns), -1:
    // only one below 0, shown positive (the credit side); 0: the balance as it is.
    int part = 0;
    // A field of the rows whose value, at the row where the balance starts (the first row, and
    // each row where the group starts), is the start instead of `start`: each group's own
    // opening, carried on its rows.
    QString startField;
    // A field of the rows: a row whose value there equals the row before's adds nothing again
    // (a voucher line repeated on each product line of its document counts once).
    QString oncePer;
};

struct Column {
    QString name;  // how templates and cells address the column
    QString field; // the record-source column read; empty for a running balance
    // Other names of that column, read when the rows have no `field` (a layout shared by
    // callers that name the column differently); the first the rows have is read.
    QStringList otherFields;
    QString caption;
    // With `captions`: the caption of each name of the field list, in its order; the column
    // shows the caption of the name the rows have, and none when they have none of them (an
    // optional field of other callers).
    QStringList captions;
    // With `captionWhere`: the caption shown in place of the others while parameter
    // `captionParam` (1-based) reads `captionParamValue` (a shared layout whose callers fill a
    // column with different figures).
    int captionParam = 0;
    QString captionParamValue;
    QString paramCaption;
    double width = 0;
    double x = 0; // computed
    Align align = Align::Left;
    FormatSpec format;
    bool wrap = false;
    bool running = false;
    RunningSpec runningSpec;
    // A column of some rows only: the value shows, and counts in the column's sums, on the rows
    // whose `onlyWhereField` holds `onlyWhereValue` (compared trimmed, without regard to case),
    // and is empty on the others (a journal's debit column: the amount of its "Dr" lines).
    // Or, with `onlyWhereParam` (1-based) in place of the field: the column shows its caption
    // and values only while that parameter reads `onlyWhereValue` (a sheet that prints a
    // column or not by what the window passes).
    QString onlyWhereField;
    int onlyWhereParam = 0;
    QString onlyWhereValue;
};

struct Group {
    QString field;
    QVector<Line> header;
    QVector<Line> footer;
    bool newPage = false;
};

struct Layout;

struct SavedData {
    QStringList columns;
    QVector<QVariantList> rows;
};

struct Layout {
    QString name;
    QSizeF pageSize; // twips, after orientation
    bool landscape = false;
    double marginTop = 0, marginBottom = 0, marginLeft = 0, marginRight = 0;
    FontSpec font; // base font (complete)
    QVector<Line> reportHeader;
    QVector<Line> pageHeader;
    bool showColumnHeader = true;
    Line columnHeader; // font and rules of the caption row
    QVector<Column> columns;
    QVector<Group> groups;
    QVector<Line> summary;
    QVector<Line> pageFooter;
    QHash<QString, std::shared_ptr<const Layout>> subreports; // by lower-case name
    QStringList subreportNames;                               // as written
    SavedData savedData;
    bool hasSavedData = false;
    // Record-source columns the layout reads that some of its callers do not have: they print
    // empty instead of refusing the report (lower case).
    QSet<QString> optionalFields;
    // A detail row whose columns all print empty takes no room (a group's header stands for a
    // group whose only row names nothing, a category without tests).
    bool skipEmptyRows = false;
    // Detail rows whose `skipRowsField` holds `skipRowsValue` (trimmed, without regard to case)
    // take no room; they still count in the sums and running balances (the row of an account
    // without movement, whose group header already shows its opening).
    QString skipRowsField;
    QString skipRowsValue;
    // The layout's names of the record-source columns by position (lower case): the rows' N-th
    // column is read as `positions[N-1]` whatever the rows call it, so callers whose queries name
    // the same columns differently share the layout. A listed position the rows do not reach is a
    // column they lack; a name not listed is read by name.
    QStringList positions;

    double contentWidth() const { return pageSize.width() - marginLeft - marginRight; }
    int columnIndex(const QString& name) const; // -1 when none
    bool isOptionalField(const QString& name) const {
        return optionalFields.contains(name.toLower());
    }
    std::shared_ptr<const Layout> subreport(const QString& name) const;
};

// Reads a layout from its JSON text; `name` names it in error messages.
std::shared_ptr<const Layout> parseLayout(const QByteArray& json, const QString& name);
// Reads a layout file.
std::shared_ptr<const Layout> loadLayoutFile(const QString& path, const QString& name);

} // namespace report
