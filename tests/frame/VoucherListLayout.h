#pragma once

// A voucher list between dates: company, title and criteria above the voucher number, date and
// remarks, as the report window tests print it.
inline const char* kVoucherListLayout = R"({
  "page": {"size": "A4", "orientation": "portrait", "margins": {"top": 12, "bottom": 12, "left": 12, "right": 12}},
  "reportHeader": [
    {"text": "{param:1}", "align": "center", "bold": true},
    {"text": "{title}", "align": "center"},
    {"text": "Criteria:{param:2}", "align": "center"}
  ],
  "columns": [
    {"field": "VoucherNo", "caption": "V.No", "width": 25},
    {"field": "VoucherDate", "caption": "Date", "width": 30, "format": "date"},
    {"field": "Remarks", "caption": "Remarks"}
  ]
})";
