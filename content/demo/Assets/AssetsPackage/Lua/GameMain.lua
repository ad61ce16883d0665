-- The game's entry once the update check has finished.
GameMain = { version = "1.0.0" }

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
end

function GameMain.OnLevelWasLoaded()
end

function GameMain.OnApplicationQuit()
    print("GameMain.OnApplicationQuit")
end
