-- The game's entry once the update check has finished (resource version 1.0.1).
GameMain = { version = "1.0.1" }

function GameMain.Start()
    print("GameMain.Start " .. GameMain.version)
end

function GameMain.OnLevelWasLoaded()
end

function GameMain.OnApplicationQuit()
    print("GameMain.OnApplicationQuit")
end
