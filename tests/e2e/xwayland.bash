# The real-window tests under the Wayland compositor of wayland.bash, the viewer running
# as an X11 client of the compositor's XWayland server.
E2E_XWAYLAND=enable
source "$(dirname "${BASH_SOURCE[0]}")/wayland.bash"
