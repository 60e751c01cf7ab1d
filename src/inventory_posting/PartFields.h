#pragma once

#include "frame/FieldDeclaration.h"
#include "frame/FormLayout.h"
#include "frame/Formulas.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <stdexcept>
#include <string>

class DataForm;

namespace inventory_posting {

// The window's declared fields as a part of the inventory design uses them: the part declares
// its own, finds their controls and cells, sets the formulas over them, asks whether a record
// is being entered, which session and record it is, and runs its database work as the window's
// own steps do. The window answers; the part knows nothing else of it.
class PartFields {
public:
    virtual ~PartFields() = default;

    virtual void declare(const QList<frame::FieldSpec>& fields) = 0;
    virtual frame::Cell cell(const char* name) const = 0;
    virtual void setFormulas(QList<frame::Formula> formulas) = 0;
    virtual bool entering() const = 0;
    // The work with a database error reported as the window reports it; false after one.
    virtual bool guarded(const QString& action, const std::function<void()>& work) = 0;
    // The window as the frame's blocks and groups join it, the parent of a part's own controls.
    virtual DataForm* owner() const = 0;
    // The document's session and date, and the stored record shown (0 for none).
    virtual qint64 sessionId() const = 0;
    virtual QDate documentDate() const = 0;
    virtual qint64 currentKey() const = 0;
    // New proposes the remarks in this box of the part's.
    virtual void proposeRemarksIn(QWidget* box) = 0;

    // A declared control as the type the part uses it as; a name or type the window has not is
    // a fault of the code (std::logic_error).
    template <typename T = QWidget> T* field(const char* name) const {
        T* w = qobject_cast<T*>(control(name));
        if (!w)
            throw std::logic_error(std::string("no control ") + name + " of that type");
        return w;
    }
    // A control the window may have (a kind's own); nullptr when it has none of that name and
    // type.
    template <typename T = QWidget> T* find(const char* name) const {
        return qobject_cast<T*>(anyControl(name));
    }

protected:
    // The control of that name, declared or not; one the window has not is a fault of the code
    // (std::logic_error).
    virtual QWidget* control(const char* name) const = 0;
    // The control of that name; nullptr when the window has none.
    virtual QWidget* anyControl(const char* name) const = 0;
};

} // namespace inventory_posting
