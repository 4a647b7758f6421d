#!/usr/bin/env python3
"""Reads the stand-in host's accessibility tree over AT-SPI, as a screen
reader does, and checks one view of it.

Usage: atspi_tree.py VIEW PID

VIEW names the view the host (process PID) shows; scripts/atspi-check.sh
starts the host on it. Every control shown must have a name or a label it
is labelled by (a combo box a label: its name is its value), and the view's
own controls must carry the names, labels and states the page gives them.
The expected texts come from the English language files. Prints what is
wrong and exits 1, or exits 0.
"""
import os
import sys
import time
import xml.etree.ElementTree as ElementTree

import pyatspi

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
LANGUAGE_FILES = ["host/translations/connmgr_en.ts", "host/translations/connmgr_host_en.ts"]
CONTROLS = {
    pyatspi.ROLE_PUSH_BUTTON,
    pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_TABLE,
    pyatspi.ROLE_LIST,
    pyatspi.ROLE_PAGE_TAB_LIST,
}


def english_texts():
    texts = {}
    for name in LANGUAGE_FILES:
        for message in ElementTree.parse(os.path.join(SOURCE, name)).iter("message"):
            texts[message.findtext("source")] = message.findtext("translation")
    return texts


def application(pid, timeout=20.0):
    """The host's application in the accessibility tree, once its Settings
    dialog is shown."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid and showing(app):
                return app
        time.sleep(0.2)
    return None


def children(node):
    try:
        return [child for child in node if child is not None]
    except Exception:  # a node that went away meanwhile
        return []


def showing(node):
    return any(child.getState().contains(pyatspi.STATE_SHOWING) for child in children(node))


def walk(node):
    yield node
    for child in children(node):
        yield from walk(child)


def labels(node):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def describe(node):
    return "%s \"%s\"" % (node.getRoleName(), node.name)


def unnamed_controls(nodes):
    wrong = []
    for node in nodes:
        if node.getRole() not in CONTROLS or not node.getState().contains(pyatspi.STATE_SHOWING):
            continue
        # A combo box's list of entries is part of the combo box.
        if node.getRole() == pyatspi.ROLE_LIST and node.parent and node.parent.getRole() == pyatspi.ROLE_COMBO_BOX:
            continue
        if node.getRole() == pyatspi.ROLE_COMBO_BOX and not any(labels(node)):
            wrong.append("%s: labelled by nothing" % describe(node))
        elif not node.name and not any(labels(node)):
            wrong.append("%s: no name" % describe(node))
    return wrong


def find(nodes, role, name):
    return [node for node in nodes if node.getRole() == role and node.name == name]


def expectations(view, texts):
    """The view's checks: each takes the nodes and returns what is wrong."""
    def named(role, key, absent=None):
        def check(nodes):
            found = find(nodes, role, texts[key])
            if not found:
                return ["no %s named \"%s\"" % (str(role)[len("ROLE_"):].lower(), texts[key])]
            return ["%s is %s" % (describe(node), pyatspi.stateToString(absent))
                    for node in found if absent is not None and node.getState().contains(absent)]
        return check

    def combos_labelled(*keys):
        def check(nodes):
            shown = [n for n in nodes if n.getRole() == pyatspi.ROLE_COMBO_BOX
                     and n.getState().contains(pyatspi.STATE_SHOWING)]
            found = sorted(sum((labels(n) for n in shown), []))
            wanted = sorted(texts[k] for k in keys)
            return [] if found == wanted else ["combo boxes labelled by %s, not %s" % (found, wanted)]
        return check

    page_list = named(pyatspi.ROLE_LIST, "IDS_HOST_PAGE_LIST")
    table = named(pyatspi.ROLE_TABLE, "IDS_SETTING_RADIO_NETWORK_SEARCH_HAND", absent=pyatspi.STATE_ENABLED)
    return {
        "lte_network": [page_list, combos_labelled("IDS_ORDER", "IDS_SETTING_STATIC_BAND",
                                                   "IDS_SETTING_STATIC_LTEBAND")],
        # Automatic registration: the operator table is there but disabled.
        "lte_registration": [page_list, table],
        "multimode": [page_list, named(pyatspi.ROLE_PANEL, "IDS_NETWORKMODE")],
        "multimode_advanced_network": [named(pyatspi.ROLE_DIALOG, "IDS_ADVANCED"),
                                       combos_labelled("IDS_ORDER", "IDS_SETTING_STATIC_BAND",
                                                       "IDS_SETTING_STATIC_LTEBAND")],
        "multimode_advanced_registration": [table],
        "general": [page_list],
    }[view]


def main():
    view, pid = sys.argv[1], int(sys.argv[2])
    app = application(pid)
    if app is None:
        print("%s: the host never showed up on the accessibility bus" % view)
        return 1
    checks = expectations(view, english_texts())
    # The views settle while the host starts: read again for a few seconds
    # before calling anything wrong.
    deadline = time.monotonic() + 5.0
    while True:
        # The Settings dialog and the advanced dialog; the host's main
        # window is its device panel, a stand-in for the rest of the host.
        nodes = [node for window in children(app) if window.getRole() == pyatspi.ROLE_DIALOG for node in walk(window)]
        wrong = unnamed_controls(nodes)
        for check in checks:
            wrong += check(nodes)
        if not wrong or time.monotonic() > deadline:
            break
        time.sleep(0.3)
    for line in wrong:
        print("%s: %s" % (view, line))
    print("%s: %d nodes, %s" % (view, len(nodes), "wrong" if wrong else "as the page gives them"))
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
