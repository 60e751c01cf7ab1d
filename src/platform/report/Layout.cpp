/*
 * Reads a report layout from JSON into a Layout with lengths in twips, or throws a ReportError.
 * loadLayoutFile passes the file's bytes to parseLayout, which hands the root object to
 * Parser::layout; that method calls the other readers, and runs again through a new Parser for
 * each subreport. The order inside it matters: page and font first, then subreports, group fields
 * and columns, and after them the lines that refer to these. Texts with placeholders go through
 * Template::parse, which shares the format syntax with Parser. FontSpec::over fills what one font
 * leaves out from another.
 */
#include "platform/report/Layout.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageSize>

namespace report {

ReportError::ReportError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

// A property counts as stated when the family is not empty, the size is above 0 or the flag is not
// negative. Over a base of 9 point bold, a font that states only size 12 gives 12 point bold,
// while bold 0 counts as stated and turns the bold off.
FontSpec FontSpec::over(const FontSpec& base) const {
    FontSpec f = base;
    if (!family.isEmpty())
        f.family = family;
    if (size > 0)
        f.size = size;
    if (bold >= 0)
        f.bold = bold;
    if (italic >= 0)
        f.italic = italic;
    if (underline >= 0)
        f.underline = underline;
    return f;
}

// Compares without regard to case and gives -1 when no column has the name. Parser::columns calls
// it before adding a column, which keeps the names unique, so the first match is the only one.
int Layout::columnIndex(const QString& name) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Parser::layout stores the names in lower case, so the lookup lowers the name as well. An unknown
// name gives a null pointer, which Parser::line turns into an error.
std::shared_ptr<const Layout> Layout::subreport(const QString& name) const {
    return subreports.value(name.toLower());
}

namespace {

// Reads one layout object; every fault names the layout and the place.
class Parser {
public:
    explicit Parser(QString name) : name_(std::move(name)) {}

    [[noreturn]] void fail(const QString& what) const {
        throw ReportError(QStringLiteral("Report layout \"%1\": %2").arg(name_, what));
    }

    // A misspelled key such as "widht" is reported here instead of being silently ignored. The
    // comparison is exact, case included, so keys must be written just as the callers list them.
    void checkKeys(const QJsonObject& o, const QStringList& allowed, const QString& where) const {
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!allowed.contains(it.key()))
                fail(QStringLiteral("unknown key \"%1\" in %2").arg(it.key(), where));
    }

    // Zero passes and a negative number does not. A missing value fails too, since an undefined
    // QJsonValue is no number, so callers test for an optional key first.
    double mm(const QJsonValue& v, const QString& where) const {
        if (!v.isDouble() || v.toDouble() < 0)
            fail(QStringLiteral("%1 must be a length in millimetres").arg(where));
        return v.toDouble() * kTwipsPerMm;
    }

    Align align(const QJsonValue& v, const QString& where) const {
        const QString s = v.toString().toLower();
        if (s == u"left")
            return Align::Left;
        if (s == u"center" || s == u"centre")
            return Align::Center;
        if (s == u"right")
            return Align::Right;
        fail(QStringLiteral("%1: align must be left, center or right").arg(where));
    }

    static const QStringList& fontKeys() {
        static const QStringList k{QStringLiteral("family"), QStringLiteral("size"),
                                   QStringLiteral("bold"), QStringLiteral("italic"),
                                   QStringLiteral("underline")};
        return k;
    }

    // Sets only what the object states, so that FontSpec::over can tell an omitted property from a
    // chosen one: "bold": false is stored as 0 and switches off an inherited bold. Unknown keys
    // are left to the caller's checkKeys, because o may be a whole cell or line.
    FontSpec font(const QJsonObject& o) const {
        FontSpec f;
        if (o.contains(u"family"))
            f.family = o.value(u"family").toString();
        if (o.contains(u"size")) {
            f.size = o.value(u"size").toDouble();
            if (f.size <= 0)
                fail(QStringLiteral("a font size must be above 0"));
        }
        if (o.contains(u"bold"))
            f.bold = o.value(u"bold").toBool() ? 1 : 0;
        if (o.contains(u"italic"))
            f.italic = o.value(u"italic").toBool() ? 1 : 0;
        if (o.contains(u"underline"))
            f.underline = o.value(u"underline").toBool() ? 1 : 0;
        return f;
    }

    // Starts from the format passed in and changes only what the keys state, so a cell placed in a
    // column can alter one part of that column's format. "format" is applied first and the single
    // keys after it, so they win: "amount" sets 2 decimals, and "decimals": 3 beside it makes 3
    // with the kind still Amount.
    FormatSpec format(const QJsonObject& o, FormatSpec f, const QString& where) const {
        if (o.contains(u"format")) {
            try {
                f = parseFormat(o.value(u"format").toString(), f);
            } catch (const ReportError& e) {
                fail(QStringLiteral("%1: %2").arg(where, e.message()));
            }
        }
        if (o.contains(u"decimals")) {
            const QJsonValue d = o.value(u"decimals");
            if (d.isDouble()) {
                f.decimals = d.toInt();
                f.decimalsParam = 0;
            } else {
                // In "{param:12}" the prefix takes 7 characters and the closing brace one, so
                // mid(7, 10 - 8) gives "12" and the decimals come from parameter 12. A position
                // that is not a number, or is below 1, is refused.
                const QString s = d.toString();
                bool ok = false;
                int pos = 0;
                if (s.startsWith(u"{param:") && s.endsWith(u'}'))
                    pos = s.mid(7, s.size() - 8).toInt(&ok);
                if (!ok || pos < 1)
                    fail(QStringLiteral("%1: decimals must be a number or \"{param:N}\"")
                             .arg(where));
                f.decimalsParam = pos;
            }
            // Text and dates have no decimals, so asking for some makes the value a Number; Amount
            // and Integer keep their kind.
            if (f.kind == FormatKind::Text || f.kind == FormatKind::Date ||
                f.kind == FormatKind::DateTime)
                f.kind = FormatKind::Number;
        }
        if (o.contains(u"blankZero"))
            f.blankZero = o.value(u"blankZero").toBool();
        if (o.contains(u"thousands"))
            f.thousands = o.value(u"thousands").toBool();
        if (o.contains(u"allDecimals")) {
            f.allDecimals = o.value(u"allDecimals").toBool();
            if (f.kind == FormatKind::Text || f.kind == FormatKind::Date ||
                f.kind == FormatKind::DateTime)
                f.kind = FormatKind::Number;
        }
        // Makes a text or date an Amount, where the two keys above make it a Number. The keys are
        // read in this order, so a text that also has "decimals" is already a Number here and
        // stays one.
        if (o.contains(u"drCr")) {
            f.drCr = o.value(u"drCr").toBool();
            if (f.kind == FormatKind::Text || f.kind == FormatKind::Date ||
                f.kind == FormatKind::DateTime)
                f.kind = FormatKind::Amount;
        }
        return f;
    }

    // "amount", "integer", "date", "datetime", "text", "number:2", "number:p5" (the decimals
    // from parameter 5).
    static FormatSpec parseFormat(const QString& text, FormatSpec f = {}) {
        // Splits at the first colon: "number:p5" gives the kind number and the argument p5, so
        // decimalsParam becomes 5, while "number:3" gives 3 fixed decimals. Flags such as
        // blankZero and thousands pass through from f unchanged.
        const QString kind = text.section(u':', 0, 0).trimmed().toLower();
        const QString arg = text.section(u':', 1).trimmed();
        f.decimalsParam = 0;
        if (kind == u"text")
            f.kind = FormatKind::Text;
        else if (kind == u"amount") {
            f.kind = FormatKind::Amount;
            f.decimals = 2;
        } else if (kind == u"integer") {
            f.kind = FormatKind::Integer;
            f.decimals = 0;
        } else if (kind == u"date")
            f.kind = FormatKind::Date;
        else if (kind == u"datetime")
            f.kind = FormatKind::DateTime;
        else if (kind == u"number") {
            // Plain "number" leaves the decimals of f as they are, so over a column's amount
            // format it keeps 2.
            f.kind = FormatKind::Number;
            if (arg.startsWith(u'p')) {
                bool ok = false;
                f.decimalsParam = arg.mid(1).toInt(&ok);
                if (!ok || f.decimalsParam < 1)
                    throw ReportError(QStringLiteral("bad format \"%1\"").arg(text));
            } else if (!arg.isEmpty()) {
                bool ok = false;
                f.decimals = arg.toInt(&ok);
                if (!ok || f.decimals < 0 || f.decimals > 8)
                    throw ReportError(QStringLiteral("bad format \"%1\"").arg(text));
            }
        } else {
            throw ReportError(QStringLiteral("unknown format \"%1\"").arg(text));
        }
        // Only number takes an argument, so "amount:3" is an error rather than a setting without
        // effect.
        if ((f.kind != FormatKind::Number) && !arg.isEmpty())
            throw ReportError(QStringLiteral("bad format \"%1\"").arg(text));
        return f;
    }

    Template tmpl(const QString& text, const QString& where) const {
        try {
            return Template::parse(text);
        } catch (const ReportError& e) {
            fail(QStringLiteral("%1: %2").arg(where, e.message()));
        }
    }

    // Only switches flags on: without a "rule" key, and with "none", the line keeps the flags it
    // had. A caller whose line already has rules must clear them first, as the column header does.
    void rules(const QJsonObject& o, Line& line, const QString& where) const {
        if (!o.contains(u"rule"))
            return;
        const QString r = o.value(u"rule").toString().toLower();
        if (r == u"above")
            line.ruleAbove = true;
        else if (r == u"below")
            line.ruleBelow = true;
        else if (r == u"both")
            line.ruleAbove = line.ruleBelow = true;
        else if (r != u"none")
            fail(QStringLiteral("%1: rule must be above, below, both or none").arg(where));
    }

    // Reads a cell in layers: the named column gives position, width, alignment and format, and
    // the cell's own keys then replace any of them. The layout's columns must be complete by now,
    // which is why lines are read after columns.
    Cell cell(const QJsonObject& o, const Layout& layout, const QString& where) const {
        QStringList keys{
            QStringLiteral("text"),       QStringLiteral("column"),    QStringLiteral("x"),
            QStringLiteral("width"),      QStringLiteral("align"),     QStringLiteral("format"),
            QStringLiteral("decimals"),   QStringLiteral("blankZero"), QStringLiteral("thousands"),
            QStringLiteral("drCr"),       QStringLiteral("wrap"),      QStringLiteral("onlyWhere"),
            QStringLiteral("allDecimals")};
        keys += fontKeys();
        checkKeys(o, keys, where);
        Cell c;
        c.text = tmpl(o.value(u"text").toString(), where);
        c.font = font(o);
        c.wrap = o.value(u"wrap").toBool();
        if (o.contains(u"onlyWhere")) {
            const QJsonObject w = o.value(u"onlyWhere").toObject();
            checkKeys(w, {QStringLiteral("param"), QStringLiteral("is")},
                      where + QStringLiteral(" onlyWhere"));
            c.onlyWhereParam = w.value(u"param").toInt();
            c.onlyWhereValue = w.value(u"is").toString().trimmed();
            if (c.onlyWhereParam < 1)
                fail(where + QStringLiteral(": a cell's onlyWhere names a parameter from 1"));
        }
        if (o.contains(u"column")) {
            c.column = o.value(u"column").toString();
            const int ci = layout.columnIndex(c.column);
            if (ci < 0)
                fail(QStringLiteral("%1: no column \"%2\"").arg(where, c.column));
            const Column& col = layout.columns[ci];
            c.x = col.x;
            c.width = col.width;
            c.align = col.align;
            // alignSet and formatSet are true whether the column or the cell decided the value.
            // formatExplicit is set only by the cell's own keys, so a format taken over from the
            // column can still be told from one stated in the cell.
            c.alignSet = true;
            c.format = col.format;
            c.formatSet = true;
        }
        if (o.contains(u"x"))
            c.x = mm(o.value(u"x"), where + QStringLiteral(" x"));
        if (o.contains(u"width"))
            c.width = mm(o.value(u"width"), where + QStringLiteral(" width"));
        if (o.contains(u"align")) {
            c.align = align(o.value(u"align"), where);
            c.alignSet = true;
        }
        if (o.contains(u"format") || o.contains(u"decimals") || o.contains(u"blankZero") ||
            o.contains(u"thousands") || o.contains(u"drCr") || o.contains(u"allDecimals")) {
            c.format = format(o, c.format, where);
            c.formatSet = true;
            c.formatExplicit = true;
        }
        // mm gives no negative length, so a negative x or width means that neither the column nor
        // the cell stated one. The cell then starts at the left edge and runs to the right end:
        // with 190 mm of content and x at 30 mm it is 160 mm wide.
        if (c.x < 0)
            c.x = 0;
        if (c.width < 0)
            c.width = layout.contentWidth() - c.x;
        return c;
    }

    // Takes five forms, tried in this order: a plain text, "space", "subreport", "cells", and
    // otherwise an object that is itself one cell. The first form that fits decides, and checkKeys
    // then refuses keys that belong only to the others.
    Line line(const QJsonValue& v, const Layout& layout, const QString& where) const {
        Line l;
        if (v.isString()) {
            Cell c;
            c.text = tmpl(v.toString(), where);
            c.x = 0;
            c.width = layout.contentWidth();
            l.cells.push_back(c);
            return l;
        }
        if (!v.isObject())
            fail(QStringLiteral("%1 must be a text or an object").arg(where));
        const QJsonObject o = v.toObject();
        if (o.contains(u"space")) {
            checkKeys(o, {QStringLiteral("space")}, where);
            l.kind = Line::Kind::Space;
            l.space = mm(o.value(u"space"), where + QStringLiteral(" space"));
            return l;
        }
        if (o.contains(u"subreport")) {
            checkKeys(o, {QStringLiteral("subreport")}, where);
            l.kind = Line::Kind::Subreport;
            l.subreport = o.value(u"subreport").toString();
            // The check works only because layout reads the subreports before any line. Within a
            // subreport the list is empty, so a line that places one is refused there as well.
            if (!layout.subreport(l.subreport))
                fail(QStringLiteral("%1: no subreport \"%2\"").arg(where, l.subreport));
            return l;
        }
        if (o.contains(u"cells")) {
            QStringList keys{QStringLiteral("cells"), QStringLiteral("rule"),
                             QStringLiteral("withField"), QStringLiteral("withoutField")};
            keys += fontKeys();
            checkKeys(o, keys, where);
            l.font = font(o);
            rules(o, l, where);
            l.withField = o.value(u"withField").toString();
            l.withoutField = o.value(u"withoutField").toString();
            const QJsonArray cells = o.value(u"cells").toArray();
            for (int i = 0; i < cells.size(); ++i) {
                const QString w = QStringLiteral("%1 cell %2").arg(where).arg(i + 1);
                if (cells[i].isString()) {
                    // A bare text is wrapped in an object with only a "text" key, so it goes
                    // through cell() and gets the same default position and width as a cell
                    // written out in full.
                    QJsonObject co;
                    co.insert(QStringLiteral("text"), cells[i]);
                    l.cells.push_back(cell(co, layout, w));
                } else {
                    l.cells.push_back(cell(cells[i].toObject(), layout, w));
                }
            }
            return l;
        }
        // One cell spanning the line, with the line's own font and rules.
        QJsonObject co = o;
        // cell() refuses keys it does not know, so the three that belong to the line are taken out
        // of the copy and read from the unchanged o below. The font keys stay in the copy and end
        // up in the cell's font, not in l.font.
        co.remove(QStringLiteral("rule"));
        co.remove(QStringLiteral("withField"));
        co.remove(QStringLiteral("withoutField"));
        l.cells.push_back(cell(co, layout, where));
        rules(o, l, where);
        l.withField = o.value(u"withField").toString();
        l.withoutField = o.value(u"withoutField").toString();
        return l;
    }

    // A missing or null value gives an empty list, so a section can simply be left out of the
    // layout. subreportsAllowed is true for the report header and the summary; page sections and
    // group lines pass false.
    QVector<Line> lines(const QJsonValue& v, const Layout& layout, const QString& where,
                        bool subreportsAllowed) const {
        QVector<Line> out;
        if (v.isUndefined() || v.isNull())
            return out;
        if (!v.isArray())
            fail(QStringLiteral("%1 must be a list of lines").arg(where));
        const QJsonArray a = v.toArray();
        for (int i = 0; i < a.size(); ++i) {
            Line l = line(a[i], layout, QStringLiteral("%1 line %2").arg(where).arg(i + 1));
            if (l.kind == Line::Kind::Subreport && !subreportsAllowed)
                fail(QStringLiteral(
                         "%1: a subreport can stand only in the report header or the summary")
                         .arg(where));
            out.push_back(std::move(l));
        }
        return out;
    }

    // Works in two passes: the first reads the columns and adds up the stated widths, the second
    // shares out what is left and sets the positions. The groups' fields must be in layout
    // already, since the last loop checks the running columns against them.
    void columns(const QJsonArray& a, Layout& layout) const {
        double fixed = 0;
        int open = 0;
        for (int i = 0; i < a.size(); ++i) {
            const QString where = QStringLiteral("column %1").arg(i + 1);
            const QJsonObject o = a[i].toObject();
            checkKeys(o,
                      {QStringLiteral("field"), QStringLiteral("name"), QStringLiteral("caption"),
                       QStringLiteral("captions"), QStringLiteral("width"), QStringLiteral("align"),
                       QStringLiteral("format"), QStringLiteral("decimals"),
                       QStringLiteral("blankZero"), QStringLiteral("thousands"),
                       QStringLiteral("drCr"), QStringLiteral("wrap"), QStringLiteral("running"),
                       QStringLiteral("onlyWhere"), QStringLiteral("captionWhere"),
                       QStringLiteral("allDecimals")},
                      where);
            Column c;
            if (o.value(u"field").isArray()) {
                for (const QJsonValue& f : o.value(u"field").toArray()) {
                    if (!f.isString() || f.toString().isEmpty())
                        fail(where + QStringLiteral(": a list of fields holds column names only"));
                    if (c.field.isEmpty())
                        c.field = f.toString();
                    else
                        c.otherFields << f.toString();
                }
            } else {
                c.field = o.value(u"field").toString();
            }
            // Cells refer to a column by this name. It defaults to the field, or to the first one
            // of a list; a running column has no field and so must state a name.
            c.name = o.value(u"name").toString(c.field);
            c.caption = o.value(u"caption").toString();
            // Three fields need three captions, as otherFields then holds two and the first field
            // stands apart. A single "caption" beside the list is refused, so the heading has one
            // source.
            if (o.contains(u"captions")) {
                for (const QJsonValue& t : o.value(u"captions").toArray())
                    c.captions << t.toString();
                if (c.captions.size() != c.otherFields.size() + 1 || o.contains(u"caption"))
                    fail(where +
                         QStringLiteral(
                             ": captions names one caption per field, in place of caption"));
            }
            if (o.contains(u"captionWhere")) {
                const QJsonObject w = o.value(u"captionWhere").toObject();
                checkKeys(
                    w, {QStringLiteral("param"), QStringLiteral("is"), QStringLiteral("caption")},
                    where + QStringLiteral(" captionWhere"));
                c.captionParam = w.value(u"param").toInt();
                c.captionParamValue = w.value(u"is").toString().trimmed();
                c.paramCaption = w.value(u"caption").toString();
                if (c.captionParam < 1)
                    fail(where + QStringLiteral(": captionWhere names a parameter from 1"));
            }
            if (c.name.isEmpty())
                fail(where + QStringLiteral(" needs a field or a name"));
            // Only the columns already added are compared, without regard to case, so "Amount"
            // after "amount" is refused. A cell that names its column could not tell the two
            // apart.
            if (layout.columnIndex(c.name) >= 0)
                fail(QStringLiteral("two columns are named \"%1\"").arg(c.name));
            c.format = format(o, FormatSpec{}, where);
            const bool numeric = c.format.kind == FormatKind::Amount ||
                                 c.format.kind == FormatKind::Number ||
                                 c.format.kind == FormatKind::Integer;
            // The kind is looked at after format() has run, so a column with only "decimals"
            // counts as numeric and stands at the right too. A stated "align" always wins over
            // this default.
            c.align = o.contains(u"align") ? align(o.value(u"align"), where)
                                           : (numeric ? Align::Right : Align::Left);
            c.wrap = o.value(u"wrap").toBool();
            if (o.contains(u"width")) {
                c.width = mm(o.value(u"width"), where + QStringLiteral(" width"));
                fixed += c.width;
            } else {
                ++open;
            }
            if (o.contains(u"running")) {
                const QJsonObject r = o.value(u"running").toObject();
                checkKeys(r,
                          {QStringLiteral("add"), QStringLiteral("subtract"),
                           QStringLiteral("start"), QStringLiteral("resetOnGroup"),
                           QStringLiteral("side"), QStringLiteral("eachRow"),
                           QStringLiteral("part"), QStringLiteral("startField"),
                           QStringLiteral("oncePer")},
                          where + QStringLiteral(" running"));
                c.running = true;
                for (const QJsonValue& f : r.value(u"add").toArray())
                    c.runningSpec.add << f.toString();
                for (const QJsonValue& f : r.value(u"subtract").toArray())
                    c.runningSpec.subtract << f.toString();
                c.runningSpec.start = tmpl(r.value(u"start").toString(), where);
                c.runningSpec.resetOnGroup = r.value(u"resetOnGroup").toString();
                c.runningSpec.side = tmpl(r.value(u"side").toString(), where);
                c.runningSpec.eachRow = r.value(u"eachRow").toBool();
                c.runningSpec.startField = r.value(u"startField").toString();
                c.runningSpec.oncePer = r.value(u"oncePer").toString();
                if (r.contains(u"part")) {
                    const QString part = r.value(u"part").toString();
                    if (part == u"debit")
                        c.runningSpec.part = 1;
                    else if (part == u"credit")
                        c.runningSpec.part = -1;
                    else
                        fail(where + QStringLiteral(": a running part is \"debit\" or \"credit\""));
                }
                if (!c.field.isEmpty())
                    fail(where + QStringLiteral(": a running balance reads no field"));
            } else if (c.field.isEmpty()) {
                fail(where + QStringLiteral(" needs a field"));
            }
            if (o.contains(u"onlyWhere")) {
                const QJsonObject w = o.value(u"onlyWhere").toObject();
                checkKeys(w,
                          {QStringLiteral("field"), QStringLiteral("param"), QStringLiteral("is")},
                          where + QStringLiteral(" onlyWhere"));
                c.onlyWhereField = w.value(u"field").toString();
                c.onlyWhereParam = w.value(u"param").toInt();
                c.onlyWhereValue = w.value(u"is").toString().trimmed();
                // Exactly one of the two must be named. With neither, or with both, the two sides
                // are equal and the layout is refused; with a field alone it is false == true,
                // which passes. A running column reads no field, so it can depend on a parameter
                // only.
                if ((c.onlyWhereField.isEmpty() == (c.onlyWhereParam < 1)) ||
                    (c.running && c.onlyWhereParam < 1))
                    fail(where +
                         QStringLiteral(
                             ": onlyWhere names the field of a column that reads one, or (also "
                             "for a running balance) a parameter from 1"));
            }
            layout.columns.push_back(c);
        }
        // Columns without a width share what the fixed ones leave.
        const double rest = std::max(0.0, layout.contentWidth() - fixed);
        double x = 0;
        for (Column& c : layout.columns) {
            if (c.width <= 0)
                c.width = open > 0 ? rest / open : 0;
            c.x = x;
            x += c.width;
        }
        // One twip of slack lets rounding in the sum of the widths pass. The message turns the
        // figures back into millimetres, the unit the layout is written in.
        if (x > layout.contentWidth() + 1)
            fail(QStringLiteral("the columns are %1 mm wide, the page leaves %2 mm")
                     .arg(x / kTwipsPerMm, 0, 'f', 1)
                     .arg(layout.contentWidth() / kTwipsPerMm, 0, 'f', 1));
        for (const Column& c : layout.columns) {
            if (!c.running)
                continue;
            // The name must match the field of one of the groups, without regard to case; a
            // misspelled one is reported here instead of giving a balance that does not reset.
            if (!c.runningSpec.resetOnGroup.isEmpty()) {
                bool found = false;
                for (const Group& g : layout.groups)
                    found |= g.field.compare(c.runningSpec.resetOnGroup, Qt::CaseInsensitive) == 0;
                if (!found)
                    fail(QStringLiteral("running column \"%1\" resets on \"%2\", which is no group")
                             .arg(c.name, c.runningSpec.resetOnGroup));
            }
        }
    }

    // `page` is the page of the enclosing report for a subreport, which has none of its own.
    std::shared_ptr<Layout> layout(const QJsonObject& o, const Layout* parent) const {
        checkKeys(o,
                  {QStringLiteral("page"), QStringLiteral("font"), QStringLiteral("reportHeader"),
                   QStringLiteral("pageHeader"), QStringLiteral("columnHeader"),
                   QStringLiteral("columns"), QStringLiteral("groups"), QStringLiteral("summary"),
                   QStringLiteral("pageFooter"), QStringLiteral("subreports"),
                   QStringLiteral("savedData"), QStringLiteral("optionalFields"),
                   QStringLiteral("skipEmptyRows"), QStringLiteral("positions"),
                   QStringLiteral("comment"), QStringLiteral("skipRowsWhere")},
                  parent ? QStringLiteral("a subreport") : QStringLiteral("the layout"));
        auto l = std::make_shared<Layout>();
        l->name = name_;
        l->skipEmptyRows = o.value(u"skipEmptyRows").toBool(false);
        if (o.contains(u"skipRowsWhere")) {
            const QJsonObject w = o.value(u"skipRowsWhere").toObject();
            checkKeys(w, {QStringLiteral("field"), QStringLiteral("is")},
                      QStringLiteral("skipRowsWhere"));
            l->skipRowsField = w.value(u"field").toString();
            l->skipRowsValue = w.value(u"is").toString().trimmed();
            if (l->skipRowsField.isEmpty())
                fail(QStringLiteral("skipRowsWhere names a field"));
        }
        for (const QJsonValue& f : o.value(u"optionalFields").toArray()) {
            if (!f.isString() || f.toString().isEmpty())
                fail(QStringLiteral("optionalFields must be a list of column names"));
            l->optionalFields.insert(f.toString().toLower());
        }
        for (const QJsonValue& f : o.value(u"positions").toArray()) {
            const QString name = f.toString().toLower();
            if (!f.isString() || name.isEmpty())
                fail(QStringLiteral("positions must be a list of column names"));
            if (l->positions.contains(name))
                fail(QStringLiteral("positions name \"%1\" twice").arg(f.toString()));
            l->positions.push_back(name);
        }
        // An empty list is refused rather than taken for a layout without positions. A value that
        // is no list reads as an empty one and is caught here as well.
        if (o.contains(u"positions") && l->positions.isEmpty())
            fail(QStringLiteral("positions must be a list of column names"));
        if (parent) {
            if (o.contains(u"page") || o.contains(u"pageHeader") || o.contains(u"pageFooter"))
                fail(QStringLiteral(
                    "a subreport has no page, page header or page footer of its own"));
            // A subreport's columns and cells are measured against the content width, so it needs
            // the page of the report around it. The parent's page and font are settled before its
            // subreports are read, so these copies are complete.
            l->pageSize = parent->pageSize;
            l->landscape = parent->landscape;
            l->marginTop = parent->marginTop;
            l->marginBottom = parent->marginBottom;
            l->marginLeft = parent->marginLeft;
            l->marginRight = parent->marginRight;
            l->font = parent->font;
        } else {
            page(o.value(u"page").toObject(), *l);
            l->font.family = QStringLiteral("DejaVu Sans");
            l->font.size = 9;
            l->font.bold = l->font.italic = l->font.underline = 0;
        }
        if (o.contains(u"font")) {
            const QJsonObject fo = o.value(u"font").toObject();
            checkKeys(fo, fontKeys(), QStringLiteral("font"));
            l->font = font(fo).over(l->font);
        }

        // Subreports first: header and summary lines may place them.
        const QJsonObject subs = o.value(u"subreports").toObject();
        for (auto it = subs.begin(); it != subs.end(); ++it) {
            if (parent)
                fail(QStringLiteral("a subreport cannot hold subreports"));
            // The recursion goes one level deep: called with a parent, layout throws as soon as it
            // meets a subreport. The longer name, such as "Bill/Items", shows in messages which
            // subreport is at fault.
            Parser sub(QStringLiteral("%1/%2").arg(name_, it.key()));
            auto s = sub.layout(it.value().toObject(), l.get());
            l->subreports.insert(it.key().toLower(), s);
            l->subreportNames << it.key();
        }

        // Groups are read before the columns (running balances reset on them) but their lines
        // after (footers align to columns).
        const QJsonArray groups = o.value(u"groups").toArray();
        for (int i = 0; i < groups.size(); ++i) {
            const QJsonObject g = groups[i].toObject();
            checkKeys(g,
                      {QStringLiteral("field"), QStringLiteral("header"), QStringLiteral("footer"),
                       QStringLiteral("newPage")},
                      QStringLiteral("group %1").arg(i + 1));
            Group grp;
            grp.field = g.value(u"field").toString();
            if (grp.field.isEmpty())
                fail(QStringLiteral("group %1 needs a field").arg(i + 1));
            grp.newPage = g.value(u"newPage").toBool();
            // One group is added for each entry, or an exception ends the reading, so index i
            // means the same group in the second loop, which adds the lines.
            l->groups.push_back(grp);
        }
        columns(o.value(u"columns").toArray(), *l);
        for (int i = 0; i < groups.size(); ++i) {
            const QJsonObject g = groups[i].toObject();
            const QString w = QStringLiteral("group %1").arg(i + 1);
            l->groups[i].header =
                lines(g.value(u"header"), *l, w + QStringLiteral(" header"), false);
            l->groups[i].footer =
                lines(g.value(u"footer"), *l, w + QStringLiteral(" footer"), false);
        }

        l->reportHeader = lines(o.value(u"reportHeader"), *l, QStringLiteral("reportHeader"), true);
        l->pageHeader = lines(o.value(u"pageHeader"), *l, QStringLiteral("pageHeader"), false);
        l->summary = lines(o.value(u"summary"), *l, QStringLiteral("summary"), true);
        l->pageFooter = lines(o.value(u"pageFooter"), *l, QStringLiteral("pageFooter"), false);

        // Bold type with a rule above and below is the default and holds for a layout without
        // "columnHeader". A font stated there goes over it, so "size": 8 gives 8 point bold.
        l->columnHeader.font.bold = 1;
        l->columnHeader.ruleAbove = l->columnHeader.ruleBelow = true;
        if (o.contains(u"columnHeader")) {
            const QJsonObject ch = o.value(u"columnHeader").toObject();
            QStringList keys{QStringLiteral("show"), QStringLiteral("rule")};
            keys += fontKeys();
            checkKeys(ch, keys, QStringLiteral("columnHeader"));
            l->showColumnHeader = ch.value(u"show").toBool(true);
            l->columnHeader.font = font(ch).over(l->columnHeader.font);
            if (ch.contains(u"rule")) {
                // Both flags are cleared because rules() only switches them on; otherwise "below"
                // would leave the default rule above in place and "none" would change nothing.
                l->columnHeader.ruleAbove = l->columnHeader.ruleBelow = false;
                rules(ch, l->columnHeader, QStringLiteral("columnHeader"));
            }
        }
        // With no columns there is nothing to head, so this overrides even "show": true.
        if (l->columns.isEmpty())
            l->showColumnHeader = false;

        if (o.contains(u"savedData")) {
            const QJsonObject sd = o.value(u"savedData").toObject();
            checkKeys(sd, {QStringLiteral("columns"), QStringLiteral("rows")},
                      QStringLiteral("savedData"));
            // The columns are read first because the rows are measured against their number: with
            // three columns a row of two values is refused, as is an entry that is no list, which
            // reads as an empty row.
            for (const QJsonValue& c : sd.value(u"columns").toArray())
                l->savedData.columns << c.toString();
            for (const QJsonValue& r : sd.value(u"rows").toArray()) {
                const QVariantList row = r.toArray().toVariantList();
                if (row.size() != l->savedData.columns.size())
                    fail(QStringLiteral("a saved row does not have one value per saved column"));
                l->savedData.rows.push_back(row);
            }
            // Set even when there are no rows, so empty saved data can be told from a layout
            // without any.
            l->hasSavedData = true;
        }
        return l;
    }

    void page(const QJsonObject& o, Layout& l) const {
        checkKeys(
            o, {QStringLiteral("size"), QStringLiteral("orientation"), QStringLiteral("margins")},
            QStringLiteral("page"));
        QSizeF mmSize(210, 297);
        const QJsonValue size = o.value(u"size");
        if (size.isArray()) {
            const QJsonArray a = size.toArray();
            if (a.size() != 2 || a[0].toDouble() <= 0 || a[1].toDouble() <= 0)
                fail(QStringLiteral("page size must be a name or [width, height] in millimetres"));
            mmSize = QSizeF(a[0].toDouble(), a[1].toDouble());
        } else if (size.isString()) {
            static const QHash<QString, QPageSize::PageSizeId> names{
                {QStringLiteral("a4"), QPageSize::A4},
                {QStringLiteral("a5"), QPageSize::A5},
                {QStringLiteral("a3"), QPageSize::A3},
                {QStringLiteral("letter"), QPageSize::Letter},
                {QStringLiteral("legal"), QPageSize::Legal},
            };
            const auto it = names.find(size.toString().toLower());
            if (it == names.end())
                fail(QStringLiteral("unknown page size \"%1\"").arg(size.toString()));
            mmSize = QPageSize(it.value()).size(QPageSize::Millimeter);
        }
        const QString orientation =
            o.value(u"orientation").toString(QStringLiteral("portrait")).toLower();
        if (orientation == u"landscape")
            l.landscape = true;
        else if (orientation != u"portrait")
            fail(QStringLiteral("orientation must be portrait or landscape"));
        // The orientation wins over the order of the two numbers. A4 as landscape is turned from
        // 210 by 297 to 297 by 210, and a size given as [297, 210] without an orientation is
        // turned upright.
        if (l.landscape != (mmSize.width() > mmSize.height()))
            mmSize.transpose();
        l.pageSize = mmSize * kTwipsPerMm;
        const QJsonObject m = o.value(u"margins").toObject();
        checkKeys(m,
                  {QStringLiteral("top"), QStringLiteral("bottom"), QStringLiteral("left"),
                   QStringLiteral("right")},
                  QStringLiteral("margins"));
        const double def = 10 * kTwipsPerMm;
        l.marginTop = m.contains(u"top") ? mm(m.value(u"top"), QStringLiteral("top margin")) : def;
        l.marginBottom =
            m.contains(u"bottom") ? mm(m.value(u"bottom"), QStringLiteral("bottom margin")) : def;
        l.marginLeft =
            m.contains(u"left") ? mm(m.value(u"left"), QStringLiteral("left margin")) : def;
        l.marginRight =
            m.contains(u"right") ? mm(m.value(u"right"), QStringLiteral("right margin")) : def;
        // Open columns and cells later take their widths from the content width, so it must be
        // above 0. On upright A4 with the default margins the height left is 297 - 10 - 10 = 277
        // mm.
        if (l.contentWidth() <= 0 || l.pageSize.height() - l.marginTop - l.marginBottom <= 0)
            fail(QStringLiteral("the margins leave no room on the page"));
    }

private:
    QString name_;
};

} // namespace

// Cuts the text into literals and placeholders in one pass. "Total {sum:Amount|amount}" gives the
// literal "Total " and then a Sum segment with the text Amount and the amount format. An empty
// text gives no segments.
Template Template::parse(const QString& text) {
    Template t;
    QString literal;
    // Ends the literal collected so far. It runs before a placeholder is added, which keeps the
    // segments in the order of the text, and once after the loop for what follows the last
    // placeholder. Nothing is added between two placeholders that stand side by side.
    auto flush = [&] {
        if (literal.isEmpty())
            return;
        Segment s;
        s.text = literal;
        t.segments.push_back(s);
        literal.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        // A doubled brace stands for a single one, so "{{x}}" gives the literal {x}. This test has
        // to come before the one for a placeholder, which would otherwise take the first brace as
        // its start.
        if (ch == u'{' && i + 1 < text.size() && text[i + 1] == u'{') {
            literal += u'{';
            ++i;
            continue;
        }
        if (ch == u'}' && i + 1 < text.size() && text[i + 1] == u'}') {
            literal += u'}';
            ++i;
            continue;
        }
        if (ch != u'{') {
            literal += ch;
            continue;
        }
        const qsizetype end = text.indexOf(u'}', i);
        if (end < 0)
            throw ReportError(QStringLiteral("\"{\" without \"}\" in \"%1\"").arg(text));
        const QString body = text.mid(i + 1, end - i - 1);
        // Leaves i on the closing brace, and the loop's own step moves past it. The search took
        // the first closing brace, so a placeholder's body cannot contain one.
        i = end;
        flush();
        Segment s;
        QString head = body.section(u'|', 0, 0).trimmed();
        const QString fmt = body.section(u'|', 1).trimmed();
        if (!fmt.isEmpty()) {
            s.format = Parser::parseFormat(fmt);
            s.hasFormat = true;
        }
        const QString kind = head.section(u':', 0, 0).trimmed().toLower();
        const QString arg = head.section(u':', 1).trimmed();
        const bool needsArg = kind == u"param" || kind == u"field" || kind == u"sum" ||
                              kind == u"first" || kind == u"last" || kind == u"end";
        // Equal values mean a fault: a kind that needs an argument has none, as in "{sum}", or one
        // that takes none has one, as in "{page:2}". An unknown word without an argument passes
        // here and is refused at the end of the chain below.
        if (needsArg == arg.isEmpty())
            throw ReportError(QStringLiteral("bad placeholder \"{%1}\"").arg(body));
        if (kind == u"title")
            s.kind = Kind::Title;
        else if (kind == u"page")
            s.kind = Kind::Page;
        else if (kind == u"pages")
            s.kind = Kind::Pages;
        else if (kind == u"count")
            s.kind = Kind::Count;
        else if (kind == u"field")
            s.kind = Kind::Field;
        else if (kind == u"sum")
            s.kind = Kind::Sum;
        else if (kind == u"first")
            s.kind = Kind::First;
        else if (kind == u"last")
            s.kind = Kind::Last;
        else if (kind == u"end")
            s.kind = Kind::End;
        else if (kind == u"param") {
            s.kind = Kind::Param;
            bool ok = false;
            s.position = arg.toInt(&ok);
            if (!ok || s.position < 1)
                throw ReportError(QStringLiteral("bad placeholder \"{%1}\"").arg(body));
        } else {
            throw ReportError(QStringLiteral("unknown placeholder \"{%1}\"").arg(body));
        }
        // A parameter is named by its number, already stored in position, so text is filled only
        // for the other kinds: "{field:Amount}" stores Amount, and "{param:3}" stores position 3.
        if (s.kind != Kind::Param)
            s.text = arg;
        if (s.kind == Kind::Page || s.kind == Kind::Pages)
            t.usesPageNumbers = true;
        t.segments.push_back(s);
    }
    flush();
    return t;
}

// Three faults end in a ReportError with the layout's name: bytes that are not JSON, JSON whose
// root is not an object, such as a list, and an object that Parser refuses. The layout is handed
// out as const, so code that shares it cannot change it through this pointer.
std::shared_ptr<const Layout> parseLayout(const QByteArray& json, const QString& name) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        throw ReportError(QStringLiteral("Report layout \"%1\": %2 at character %3")
                              .arg(name, error.errorString())
                              .arg(error.offset));
    if (!doc.isObject())
        throw ReportError(QStringLiteral("Report layout \"%1\": not a layout object").arg(name));
    return Parser(name).layout(doc.object(), nullptr);
}

std::shared_ptr<const Layout> loadLayoutFile(const QString& path, const QString& name) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Report layout \"%1\" cannot be read from %2: %3")
                              .arg(name, path, file.errorString()));
    return parseLayout(file.readAll(), name);
}

} // namespace report
