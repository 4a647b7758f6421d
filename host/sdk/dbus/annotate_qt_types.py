#!/usr/bin/env python3
"""Copies a D-Bus interface file, adding the Qt type annotations qdbusxml2cpp
needs for every argument and property whose D-Bus type has no built-in Qt
type.

    annotate_qt_types.py INPUT.xml OUTPUT.xml

The installed interface files of the modem service carry no Qt annotations,
so they are annotated at build time instead of keeping edited copies in the
repository. The Qt types are the ones declared in ModemManagerDBusTypes.h.
Argument names that are C++ keywords (StateChanged's "new") get a trailing
underscore; names are not part of a D-Bus signature. A D-Bus type missing from QT_TYPES stops the build with its name, so a new
version of the interface files cannot slip through with an unmarshallable
member.
"""
import sys
import xml.etree.ElementTree as ET

ANNOTATION = "org.qtproject.QtDBus.QtTypeName"

# Types qdbusxml2cpp maps on its own: the basic types and the variant.
BASIC = set("ybnqiuxtdsogvh")

# D-Bus type -> Qt type (declared in ModemManagerDBusTypes.h). Template
# types with a comma are typedefs: the name ends up in macro arguments.
QT_TYPES = {
    "as": "QStringList",
    "ay": "QByteArray",
    "ao": "QList<QDBusObjectPath>",
    "au": "MmUintList",
    "a{sv}": "QVariantMap",
    "aa{sv}": "MmVariantMapList",
    "a{uu}": "MmUintMap",
    "(uu)": "MmModes",
    "a(uu)": "MmModesList",
    "(ub)": "MmSignalQuality",
    "(su)": "MmNamedUint",
    "a(su)": "MmNamedUintList",
    "(us)": "MmUintString",
    "(ss)": "MmStringPair",
    "(ubay)": "MmPco",
    "a(ubay)": "MmPcoList",
}

CPP_KEYWORDS = {"new", "delete", "class", "default", "operator", "template",
                "this", "private", "public", "protected", "namespace", "union",
                "register", "signals", "slots", "emit"}


def qt_type(dbus_type, where):
    try:
        return QT_TYPES[dbus_type]
    except KeyError:
        sys.exit(f"annotate_qt_types: no Qt type for D-Bus type '{dbus_type}' ({where})")


def needs_annotation(dbus_type):
    return dbus_type not in BASIC


def annotate(element, name, value):
    ET.SubElement(element, "annotation", name=name, value=value)


def annotate_member(member, interface_name, is_signal):
    """Method arguments are counted per direction (In0, In1, ... and Out0,
    ...); signal arguments are output arguments, and are annotated under
    both prefixes since qdbusxml2cpp versions differ in the one they read."""
    counts = {"in": 0, "out": 0}
    for arg in member.findall("arg"):
        if arg.get("name") in CPP_KEYWORDS:
            arg.set("name", arg.get("name") + "_")
        direction = "out" if is_signal else arg.get("direction", "in")
        index = counts[direction]
        counts[direction] += 1
        dbus_type = arg.get("type")
        if not needs_annotation(dbus_type):
            continue
        where = f"{interface_name}.{member.get('name')}"
        value = qt_type(dbus_type, where)
        prefixes = ["Out", "In"] if is_signal else [direction.capitalize()]
        for prefix in prefixes:
            annotate(member, f"{ANNOTATION}.{prefix}{index}", value)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    tree = ET.parse(sys.argv[1])
    for interface in tree.getroot().iter("interface"):
        name = interface.get("name")
        for method in interface.findall("method"):
            annotate_member(method, name, is_signal=False)
        for signal in interface.findall("signal"):
            annotate_member(signal, name, is_signal=True)
        for prop in interface.findall("property"):
            dbus_type = prop.get("type")
            if needs_annotation(dbus_type):
                annotate(prop, ANNOTATION, qt_type(dbus_type, f"{name}.{prop.get('name')}"))
    tree.write(sys.argv[2], encoding="utf-8", xml_declaration=True)


if __name__ == "__main__":
    main()
