-- The game's entry once the update check has finished.
GameMain = { version = require("GameVersion") }

-- What the host reads every frame; the battle keeps it up to date.
GameMain.status = { started = false, room = 0, rooms = 2, wave = 0, waves = 0, kills = 0, over = false, result = "" }

-- Shows one rewarded advert as soon as one is loaded.
local function ShowAdvertOnce()
    if GameMain.advertShown or not RewardedVideo.isReady() then
        return
    end
    GameMain.advertShown = true
    RewardedVideo.showVideo("GameMain")
end

function GameMain.Start()
    print("GameMain.Start " .. GameMain.version)
    -- The daily reminder; scheduling it under the same name again replaces it.
    PushNotification.AddPushNotification(1, "daily_energy", 86400, true, "Vellumgard", "Your energy is full again.")
    RewardedVideo.onRewardedVideoAdPlayClosed:AddListener(function(rewarded)
        print("rewarded video closed, reward " .. tostring(rewarded))
    end)
    RewardedVideo.onRewardedVideoAdLoaded:AddListener(ShowAdvertOnce)
    ShowAdvertOnce()
    GameMain.battle = require("Battle.Battle")
    GameMain.battle.Start(GameMain.status)
end

-- Called by the frame hook (Common.Main's Update).
function GameMain.Update(deltaTime)
    if GameMain.battle then GameMain.battle.Update(deltaTime) end
end

function GameMain.OnLevelWasLoaded()
end

function GameMain.OnApplicationQuit()
    print("GameMain.OnApplicationQuit")
end
