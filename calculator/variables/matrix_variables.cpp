#include "variables/matrix_variables.h"

#include <memory>

#include "globals.h"
#include "interpreter/interpreter_state.h"
#include "matrix_cells/cell_values.h"
#include "variables/symbol_table.h"

bool getMatrixVariable(Calculator &calculator, const std::string &name, VariableBase *&variable) {
    auto it = calculator.variables.find(name);
    if (it == calculator.variables.end()) return false;
    int code = it->second.typeCode;
    if (code >= 0 && code < kTypeCount) variable = it->second.slots[size_t(code)].get();
    return true;
}

const KV_Matrix *matrixValueOf(Calculator &calculator, const std::string &name) {
    VariableBase *variable = nullptr;
    if (!getMatrixVariable(calculator, name, variable) || variable == nullptr) return nullptr;
    if (variable->getType() != type_names[kMatrixType]) return nullptr;
    auto *matrix = dynamic_cast<Variable<KV_Matrix> *>(variable);
    return matrix ? &matrix->getValue() : nullptr;
}

std::string literalText(const KV_Matrix &m) { return m.literal(); }

bool storeMatrixVariable(Calculator &calculator, const std::string &name, KV_Matrix m) {
    std::string literal = literalText(m);
    Variable<KV_Matrix> *stored = nullptr;
    // taken only by a matrix variable of the name: otherwise it is still here for the new entry
    const bool existed = update_matrix_variable(name, calculator.variables, std::move(literal), stored);
    if (!existed) {
        // A variable of another type under the name would keep its entry and leave the matrix
        // slot empty: the name now means the matrix.
        calculator.variables.erase(name);
        SymbolEntry entry = make_symbol_entry(kMatrixType, name, KV_Matrix(), "", std::move(literal), "");
        stored = entry.slotAs<KV_Matrix>(kMatrixType);
        calculator.variables.emplace(name, std::move(entry));
    }
    stored->setValue(std::move(m));
    stored->setSecond(stored->getValue());
    // The determinant is the variable's text, in the mode and at the precision of this moment;
    // taken when it is first read.
    const int32_t mode = getMatrixMode(), precision = getMatrixPrecision();
    stored->setTextWhenRead([stored, mode, precision] {
        const MatrixSettingsScope settings(mode, precision);
        KV_Matrix value;
        std::string why;
        if (!matrix_cells::onCellValues(
                {&stored->getValue()},
                [](const std::vector<const KV_Matrix *> &operands, KV_Matrix &result, std::string &) {
                    result = KV_Matrix(1, 1, matrixDeterminant(*operands[0]));
                    return true;
                },
                value, why))
            return why.substr(0, why.find_last_not_of('\n') + 1); // det shows the reason as the text
        return value.cells[0];
    });
    return existed;
}
