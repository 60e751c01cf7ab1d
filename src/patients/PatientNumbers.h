#pragma once

#include "blocks/CodeBlock.h"

namespace patients {

// The patients as a code-box block names them: by the MR number, which is the key, the name
// shown beside it (the register's every patient but the "no patient" row), a number known when a
// patient has it.
blocks::CodeBlock::Options PatientNumbers(blocks::CodeBlock::Options options);

} // namespace patients
