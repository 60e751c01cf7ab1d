#pragma once

// The patient search list as the program opens it, for the benches that open it over many
// patients.

#include "frame/LookupCatalogue.h"
#include "platform/searchlist/SearchListDialog.h"
#include "platform/ui/Modal.h"
#include "search/mod_Search.h"

#include <QDialog>

namespace bench {

// The list the patient launcher shows, taken from the launcher itself.
inline searchlist::SearchListConfig patientListConfig() {
    searchlist::SearchListConfig config;
    ui::ScopedModalHandler capture([&config](QDialog& d) {
        config = dynamic_cast<searchlist::SearchListDialog&>(d).config();
        return static_cast<int>(QDialog::Rejected);
    });
    search::ShowSearchList({.entry = frame::Lookup::Patients});
    return config;
}

} // namespace bench
