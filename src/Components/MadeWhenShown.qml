import QtQuick

// A part made the first time it is to show, and kept from then on: a part
// that shows only now and then costs nothing until then, at start-up above
// all. Sized by the part once made. Its component reaches the using file's
// ids through the unbound context (Qt 6.4's Loader cannot make a component
// bound to its file), which qmllint cannot follow: the using files turn that
// check off around it.
Loader {
    required property bool shown

    active: false
    onShownChanged: if (shown) active = true
    Component.onCompleted: if (shown) active = true
}
