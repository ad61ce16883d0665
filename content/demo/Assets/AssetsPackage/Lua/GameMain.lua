-- The game's entry once the update check has finished.
GameMain = { version = "1.0.0" }

function GameMain.Start()
    print("GameMain.Start " .. GameMain.version)
end

function GameMain.OnLevelWasLoaded()
end

function GameMain.OnApplicationQuit()
    print("GameMain.OnApplicationQuit")
end
