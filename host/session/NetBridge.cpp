/*
 * Serves the managed-object bridge: finds a call's named arguments, keeps class factories by name
 * and creates objects from them. Any call that cannot be served raises host::Error with its own
 * number.
 */
#include "host/session/NetBridge.h"

#include "host/core/Error.h"

namespace host {

QVariant DotNetObject::argument(const QelValues& args, const QString& name, const QString& method)
{
    // Names are compared ignoring case, and with duplicate names the first one wins.
    for (const QelValue& arg : args) {
        if (arg.name.compare(name, Qt::CaseInsensitive) == 0)
            return arg.value;
    }
    throw Error(449, QStringLiteral("Argumentet %1 mangler i kallet til %2").arg(name, method));
}

void DotNetObject::unknownMethod(const QString& method)
{
    throw Error(438, QStringLiteral("Objektet har ikke metoden %1").arg(method));
}

void NetBridge::registerClass(const QString& className, Factory factory)
{
    // A later registration under the same name replaces the earlier factory; here names are
    // case-sensitive.
    m_classes.insert(className, std::move(factory));
}

std::unique_ptr<DotNetObject> NetBridge::GetV3DotNetObject(const QString& assemblyPath, const QString& className) const
{
    const auto it = m_classes.constFind(className);
    // assemblyPath only appears in the message. A factory that returns null is treated like an
    // unknown class.
    std::unique_ptr<DotNetObject> object = it == m_classes.constEnd() ? nullptr : (*it)();
    if (!object)
        throw Error(429, QStringLiteral("Kan ikke opprette objektet %1 fra %2").arg(className, assemblyPath));
    return object;
}

} // namespace host
