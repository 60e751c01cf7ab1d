#pragma once

#include <QList>
#include <QString>

#include <utility>

// What the layers above register with the database layer (a commit step, a restore's check, the
// workstations' limits), each under a name, in the order of its first registration: registering
// under a name again replaces what the name held, so that a program or a test that registers
// twice runs it once.
namespace db {

template <typename Value> struct Named {
    QString name;
    Value value;
};

template <typename Value> using Registered = QList<Named<Value>>;

template <typename Value>
void registerNamed(Registered<Value>& registered, const QString& name, Value value) {
    for (Named<Value>& held : registered) {
        if (held.name == name) {
            held.value = std::move(value);
            return;
        }
    }
    registered.append({name, std::move(value)});
}

} // namespace db
