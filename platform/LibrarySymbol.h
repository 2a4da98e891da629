#pragma once
// Libraries loaded at run time (the sound library, the Wayland client
// library) instead of linked, so that a start that needs none of them pays
// nothing for them.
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
