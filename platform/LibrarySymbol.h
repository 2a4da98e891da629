#pragma once
// The sound library is loaded at run time instead of linked, so that a start
// without a message box pays nothing for it.
#include <QLibrary>

#include <type_traits>

// Looks name up in library and stores it in symbol, a pointer to a function
// or to data; whether it was found.
template <typename Pointer>
bool ResolveSymbol(QLibrary &library, Pointer &symbol, const char *name)
{
    static_assert(std::is_pointer_v<Pointer>);
    symbol = reinterpret_cast<Pointer>(library.resolve(name));
    return symbol != nullptr;
}
