-- Method patching: installs and removes the script replacements of native operations.
HotfixMain = {}

function HotfixMain.Start()
    print("HotfixMain.Start")
end

function HotfixMain.Stop()
    print("HotfixMain.Stop")
end
