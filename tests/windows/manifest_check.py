"""Reads the application manifest (resource type 24, id 1) back from a built
.exe and checks what it declares.

  manifest_check.py PROGRAM.exe window|console

Both programs run as the invoking user and name the Windows versions they
support (7, 8, 8.1, 10/11). The window also asks for common controls 6
(visual styles) and per-monitor DPI awareness (true/pm and PerMonitorV2), as
it scales itself. Exits 0 when all holds, else 1 with one line per fault.
"""
import sys
import xml.etree.ElementTree as ET

import pefile

RT_MANIFEST = 24
MANIFEST_ID = 1
ASM_V1 = "urn:schemas-microsoft-com:asm.v1"
ASM_V3 = "urn:schemas-microsoft-com:asm.v3"
COMPAT = "urn:schemas-microsoft-com:compatibility.v1"
SETTINGS_2005 = "http://schemas.microsoft.com/SMI/2005/WindowsSettings"
SETTINGS_2016 = "http://schemas.microsoft.com/SMI/2016/WindowsSettings"
SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11",
}


def manifest_of(path):
    """The bytes of resource 24/1, or None."""
    pe = pefile.PE(path, fast_load=True)
    pe.parse_data_directories(
        directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
    if not hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        return None
    for rtype in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if rtype.id != RT_MANIFEST:
            continue
        for entry in rtype.directory.entries:
            if entry.id != MANIFEST_ID:
                continue
            for language in entry.directory.entries:
                data = language.data.struct
                return pe.get_data(data.OffsetToData, data.Size)
    return None


def text_of(root, path):
    element = root.find(path)
    return None if element is None else (element.text or "").strip()


def check(root, kind):
    faults = []
    level = root.find(f"{{{ASM_V3}}}trustInfo/{{{ASM_V3}}}security/"
                      f"{{{ASM_V3}}}requestedPrivileges/{{{ASM_V3}}}requestedExecutionLevel")
    if level is None or level.get("level") != "asInvoker" or level.get("uiAccess") == "true":
        faults.append("requestedExecutionLevel is not asInvoker (without uiAccess)")

    declared = {os.get("Id", "").lower() for os in root.iter(f"{{{COMPAT}}}supportedOS")}
    for guid, name in SUPPORTED_OS.items():
        if guid not in declared:
            faults.append(f"supportedOS lacks {name} {guid}")

    if kind != "window":
        return faults
    controls = [
        identity for identity in root.iter(f"{{{ASM_V1}}}assemblyIdentity")
        if identity.get("name") == "Microsoft.Windows.Common-Controls"
    ]
    if not any(c.get("version") == "6.0.0.0" and c.get("publicKeyToken") == "6595b64144ccf1df"
               for c in controls):
        faults.append("no dependency on Microsoft.Windows.Common-Controls 6.0.0.0")
    settings = f"{{{ASM_V3}}}application/{{{ASM_V3}}}windowsSettings/"
    dpi_aware = text_of(root, settings + f"{{{SETTINGS_2005}}}dpiAware")
    if dpi_aware != "true/pm":
        faults.append(f"dpiAware is {dpi_aware!r}, not 'true/pm'")
    awareness = text_of(root, settings + f"{{{SETTINGS_2016}}}dpiAwareness")
    first = (awareness or "").split(",")[0].strip()
    if first.lower() != "permonitorv2":
        faults.append(f"dpiAwareness is {awareness!r}, not 'PerMonitorV2' first")
    return faults


def main():
    path, kind = sys.argv[1], sys.argv[2]
    data = manifest_of(path)
    if data is None:
        print(f"{path}: no manifest resource (type {RT_MANIFEST}, id {MANIFEST_ID})")
        return 1
    try:
        root = ET.fromstring(data)
    except ET.ParseError as error:
        print(f"{path}: manifest is not well-formed XML: {error}")
        return 1
    if root.tag != f"{{{ASM_V1}}}assembly" or root.get("manifestVersion") != "1.0":
        print(f"{path}: manifest root is {root.tag}, not an asm.v1 assembly of version 1.0")
        return 1
    faults = check(root, kind)
    for fault in faults:
        print(f"{path}: {fault}")
    if not faults:
        print(f"{path}: manifest declares what a {kind} program should")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
