#pragma once

#include "frame/MasterDataForm.h"

// The laboratory's test categories: a category groups tests, can be booked as one group test at
// its own rate (rate 0: it only groups) and its display title heads its group of results on the
// lab sheet. Titles are unique, their line breaks apart; a category still used by tests or
// booked lines is kept.
class frm_TestCategoryInfo : public MasterDataForm {
    Q_OBJECT
public:
    explicit frm_TestCategoryInfo(QWidget* parent = nullptr);
};
