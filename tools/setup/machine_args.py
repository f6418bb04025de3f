"""The emulated PC's command line, shared by ./run and the scenarios."""


def machine_arguments(code, vars_file, drive, debug_log, qmp_socket, display_args=("-display", "none"),
                      serial_log=None):
    serial = ["-serial", f"file:{serial_log}"] if serial_log else []
    return [
        "qemu-system-x86_64", "-machine", "q35", "-cpu", "max", "-m", "512", "-nodefaults", "-vga", "std",
        *display_args,
        "-drive", f"if=pflash,format=raw,unit=0,file={code}",
        "-drive", f"if=pflash,format=raw,unit=1,file={vars_file}",
        "-device", "qemu-xhci,id=xhci",
        "-device", "usb-kbd,bus=xhci.0", "-device", "usb-tablet,bus=xhci.0,id=tablet",
        "-drive", f"if=none,id=usbdisk,format=raw,file={drive}",
        "-device", "usb-storage,bus=xhci.0,drive=usbdisk",
        # restrict=on: the card sees only the emulator's own network.
        "-netdev", "user,id=net0,restrict=on", "-device", "virtio-net-pci,netdev=net0,romfile=",
        "-device", "virtio-rng-pci",
        "-debugcon", f"file:{debug_log}", "-global", "isa-debugcon.iobase=0xe9",
        "-qmp", f"unix:{qmp_socket},server=on,wait=off",
        *serial,
    ]
